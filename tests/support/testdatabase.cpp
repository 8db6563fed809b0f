/*
 * Builds and queries throw-away Firebird databases for the tests. createSchemaDatabase deletes any
 * file at the path, then has a fresh data module create it while a RecordingPresenter catches the
 * module's messages, so a failure reports the first message instead of showing a dialog.
 * connectModule opens a module directly on a file path. sharedSchemaDatabase combines the two once
 * per name and keeps the path in a function-local static, so a test program creates each database
 * only once. execSql, scalar and column wrap SqlQuery, and their module overloads forward to the
 * module's DBConnection.
 */
#include "support/testdatabase.h"

#include "data/firebirddatamodule.h"
#include "platform/sql/sqlquery.h"
#include "support/programrun.h"
#include "support/recordingpresenter.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <gtest/gtest.h>

namespace testsupport {

QString createSchemaDatabase(const QString& name)
{
    const QString path = QDir::isAbsolutePath(name) ? name : testRoot() + QLatin1Char('/') + name;
    // Deleting first means CreateDatabaseFile never meets a file left by an earlier run or call
    // with the same name.
    QFile::remove(path);
    // Lives until the function returns, so every message CreateDatabaseFile raises is recorded
    // rather than shown; the first one becomes the failure text.
    RecordingPresenter presenter;
    data::TFirebirdDataModule module;
    const bool created = module.CreateDatabaseFile(path);
    // EXPECT rather than ASSERT: the path is still returned, and the test then fails at its first
    // use of the database.
    EXPECT_TRUE(created) << (presenter.messages.isEmpty() ? std::string("no message")
                                                          : presenter.messages.first().text.toStdString());
    return path;
}

std::unique_ptr<data::TFirebirdDataModule> connectModule(const QString& path)
{
    auto module = std::make_unique<data::TFirebirdDataModule>();
    module->DBConnection.params().setValue(QStringLiteral("Database"), path);
    module->DBConnection.open();
    return module;
}

QString sharedSchemaDatabase(const QString& name, const QStringList& extraStatements)
{
    // Keyed by name only, so extraStatements count only on the first call for a name; a later call
    // with other statements gets the first database unchanged.
    static QHash<QString, QString> created;
    auto it = created.constFind(name);
    if (it == created.constEnd()) {
        const QString path = createSchemaDatabase(name);
        if (!extraStatements.isEmpty()) {
            auto module = connectModule(path);
            for (const QString& statement : extraStatements) {
                execSql(*module, statement);
            }
        }
        // Recorded only after every statement has run, so a statement that throws leaves the name
        // unrecorded and the next call builds the database again.
        it = created.insert(name, path);
    }
    return *it;
}

void execSql(sql::SqlConnection& connection, const QString& statement, const QVariantMap& params)
{
    sql::SqlQuery query(connection);
    query.setSql(statement);
    for (auto it = params.begin(); it != params.end(); ++it) {
        query.setParam(it.key(), it.value());
    }
    query.execSql();
}

void execSql(data::TFirebirdDataModule& module, const QString& statement, const QVariantMap& params)
{
    execSql(module.DBConnection, statement, params);
}

QVariant scalar(sql::SqlConnection& connection, const QString& statement)
{
    sql::SqlQuery query(connection);
    query.setSql(statement);
    query.open();
    // eof right after open means the statement returned no rows, which gives a null QVariant.
    return query.eof() ? QVariant() : query.value(0);
}

QVariant scalar(data::TFirebirdDataModule& module, const QString& statement)
{
    return scalar(module.DBConnection, statement);
}

QVariantList column(sql::SqlConnection& connection, const QString& statement)
{
    sql::SqlQuery query(connection);
    query.setSql(statement);
    query.open();
    QVariantList values;
    for (; !query.eof(); query.next()) {
        values << query.value(0);
    }
    return values;
}

QVariantList column(data::TFirebirdDataModule& module, const QString& statement)
{
    return column(module.DBConnection, statement);
}

bool haveTestServer()
{
    return !serverPort().isEmpty();
}

void createDemoDatabaseWithTheProgram()
{
    QFile::remove(data::TFirebirdDataModule::localDatabaseFile());
    const ProgramRun demo = runProgram(binDir() + QStringLiteral("/morvenda-cli"),
                                       {QStringLiteral("create-database"), QStringLiteral("--demo")});
    ASSERT_EQ(demo.exitCode, 0) << demo.errors.toStdString();
}

} // namespace testsupport
