// morvenda-cli as a program: its commands, exit codes and what they leave in the database.

#include "data/firebirddatamodule.h"
#include "platform/sql/sqlquery.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct CliRun {
    int exitCode = -1;
    QString output;
    QString errors;
};

CliRun runCli(const QStringList& arguments)
{
    QProcess process;
    process.start(testsupport::binDir() + QStringLiteral("/morvenda-cli"), arguments);
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

QVariant scalar(data::TFirebirdDataModule& module, const QString& statement)
{
    sql::SqlQuery q(module.DBConnection);
    q.setSql(statement);
    q.open();
    return q.eof() ? QVariant() : q.value(0);
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(data::TFirebirdDataModule::localDatabaseFile()); }
    void TearDown() override { QFile::remove(data::TFirebirdDataModule::localDatabaseFile()); }
};

} // namespace

TEST_F(CliTest, CreateDatabaseWithDemoData)
{
    const CliRun run = runCli({QStringLiteral("create-database"), QStringLiteral("--demo")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString path = data::TFirebirdDataModule::localDatabaseFile();
    EXPECT_TRUE(run.output.contains(path));
    EXPECT_TRUE(QFileInfo::exists(path));

    auto module = testsupport::connectModule(path);
    EXPECT_TRUE(module->is_table_exists(QStringLiteral("tblBackupFields")));
    EXPECT_EQ(module->databaseUniqueSign().size(), 36);
    struct Case {
        const char* statement;
        int expected;
    };
    const Case cases[] = {
        {"select count(*) from tblUsers", 1},
        {"select count(*) from tblWeights where TICKETNUMBER = 1 and NETWEIGHT is not null", 1},
        {"select count(*) from tblSubWeights where TBLID = 1", 3},
        {"select count(*) from tblBackupFields where FIELDTITLE is not null", 4},
        {"select cast(CONFIGVALUE as integer) from tblConfig where CONFIGPARAM = 'BACKUP_FIELDS_COUNT'", 3},
        {"select count(*) from tblCustomField3", 1},
        {"select count(*) from tblWeights", 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scalar(*module, QString::fromLatin1(c.statement)).toInt(), c.expected) << c.statement;
    }
    // The demo password is stored as an Argon2id hash, never as the text itself.
    const QString pwd = scalar(*module, QStringLiteral("select PWD from tblUsers")).toString();
    EXPECT_TRUE(pwd.startsWith(QStringLiteral("$argon2id$"))) << pwd.toStdString();
}

TEST_F(CliTest, CreateDatabaseNeverOverwrites)
{
    ASSERT_EQ(runCli({QStringLiteral("create-database")}).exitCode, 0);
    const CliRun again = runCli({QStringLiteral("create-database"), QStringLiteral("--demo")});
    EXPECT_NE(again.exitCode, 0);
    EXPECT_TRUE(again.errors.contains(QStringLiteral("exists already"))) << again.errors.toStdString();
    EXPECT_EQ(again.errors.count(QLatin1Char('\n')), 1); // one line

    auto module = testsupport::connectModule(data::TFirebirdDataModule::localDatabaseFile());
    EXPECT_EQ(scalar(*module, QStringLiteral("select count(*) from tblWeights")).toInt(), 0);
}

TEST_F(CliTest, BadCommandLinesFailWithAReason)
{
    const QStringList cases[] = {{}, {QStringLiteral("no-such-command")},
                                 {QStringLiteral("create-database"), QStringLiteral("--bogus")}};
    for (const QStringList& args : cases) {
        const CliRun run = runCli(args);
        EXPECT_NE(run.exitCode, 0) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(run.errors.isEmpty());
    }
    EXPECT_EQ(runCli({QStringLiteral("--help")}).exitCode, 0);
}
