// morvenda-cli as a program: its commands, exit codes and what they leave in the database.

#include "clirun.h"

#include "common/folders.h"
#include "common/installation.h"
#include "data/firebirddatamodule.h"
#include "platform/os/settingsstore.h"
#include "platform/sql/sqlquery.h"
#include "support/readers.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using clitest::CliRun;
using clitest::runCli;

// Each test starts and ends without a local database file, so create-database always begins from
// nothing and no test sees another's demo rows.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(data::TFirebirdDataModule::localDatabaseFile()); }
    void TearDown() override { QFile::remove(data::TFirebirdDataModule::localDatabaseFile()); }
};

} // namespace

// The database is created through the program and then opened in this process to check its rows.
// The program's output must name the file it made.
TEST_F(CliTest, CreateDatabaseWithDemoData)
{
    const CliRun run = runCli({QStringLiteral("create-database"), QStringLiteral("--demo")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString path = data::TFirebirdDataModule::localDatabaseFile();
    EXPECT_TRUE(run.output.contains(path));
    EXPECT_TRUE(QFileInfo::exists(path));

    auto module = testsupport::connectModule(path);
    EXPECT_TRUE(module->is_table_exists(QStringLiteral("tblBackupFields")));
    // The sign must be exactly 36 characters, so an empty or cut-off sign fails.
    EXPECT_EQ(module->databaseUniqueSign().size(), 36);
    struct Case {
        const char* statement;
        int expected;
    };
    // Each row pairs a scalar query with the value the demo data must give. For example, weighing
    // 1 has three sub-weighings and tblWeights holds four weighings in all.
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
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(testsupport::scalar(*module, QString::fromLatin1(c.statement)).toInt(), c.expected) << c.statement;
    }
    // The demo password is stored as an Argon2id hash, never as the text itself.
    const QString pwd = testsupport::scalar(*module, QStringLiteral("select PWD from tblUsers")).toString();
    EXPECT_TRUE(pwd.startsWith(QStringLiteral("$argon2id$"))) << pwd.toStdString();
}

// A second create-database must refuse even with --demo, giving one line of error. The first
// database keeps zero weighings, which shows that no demo rows were written into it.
TEST_F(CliTest, CreateDatabaseNeverOverwrites)
{
    ASSERT_EQ(runCli({QStringLiteral("create-database")}).exitCode, 0);
    const CliRun again = runCli({QStringLiteral("create-database"), QStringLiteral("--demo")});
    EXPECT_NE(again.exitCode, 0);
    EXPECT_TRUE(again.errors.contains(QStringLiteral("exists already"))) << again.errors.toStdString();
    // Exactly one newline means the reason fits on a single line.
    EXPECT_EQ(again.errors.count(QLatin1Char('\n')), 1); // one line

    auto module = testsupport::connectModule(data::TFirebirdDataModule::localDatabaseFile());
    EXPECT_EQ(testsupport::scalar(*module, QStringLiteral("select count(*) from tblWeights")).toInt(), 0);
}

// The three cases are no arguments, an unknown command and an unknown option. Each must fail and
// write something to standard error. --help is the one call without a command that succeeds.
TEST_F(CliTest, BadCommandLinesFailWithAReason)
{
    const QStringList cases[] = {
        {}, {QStringLiteral("no-such-command")}, {QStringLiteral("create-database"), QStringLiteral("--bogus")}};
    for (const QStringList& args : cases) {
        const CliRun run = runCli(args);
        EXPECT_NE(run.exitCode, 0) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(run.errors.isEmpty());
    }
    EXPECT_EQ(runCli({QStringLiteral("--help")}).exitCode, 0);
}

namespace {} // namespace

// The built-in single ticket is rendered with --demo twice. The QR code decoded from the PNG must
// hold the demo database's three custom fields, and the text pulled from the PDF must hold the
// captions and placeholders.
TEST_F(CliTest, RenderTheDemoTicketOnTheDemoDatabase)
{
    ASSERT_EQ(runCli({QStringLiteral("create-database"), QStringLiteral("--demo")}).exitCode, 0);
    const QString folder = testsupport::freshFolder(QStringLiteral("render-demo"));

    const CliRun png = runCli({QStringLiteral("render"), QStringLiteral("--builtin"), QStringLiteral("single"),
                               QStringLiteral("--demo"), QStringLiteral("--png"), folder + QStringLiteral("/out.png")});
    ASSERT_EQ(png.exitCode, 0) << png.errors.toStdString();
    const QString payload = QString::fromUtf8(testsupport::decodeQr(QImage(folder + QStringLiteral("/out.png"))).bytes);
    // The three custom fields of the demo database, with their titles as placeholders.
    EXPECT_TRUE(payload.startsWith(QStringLiteral("KV;NO;<رقم البطاقة>;W1;<الوزن الفارغ>"))) << payload.toStdString();
    EXPECT_TRUE(payload.endsWith(QStringLiteral(";C1;<رقم الشحنة>;C2;<المشروع>;C3;<رقم أمر الشراء>")))
        << payload.toStdString();

    const CliRun pdf = runCli({QStringLiteral("render"), QStringLiteral("--builtin"), QStringLiteral("single"),
                               QStringLiteral("--demo"), QStringLiteral("--pdf"), folder + QStringLiteral("/out.pdf")});
    ASSERT_EQ(pdf.exitCode, 0) << pdf.errors.toStdString();
    const QString text = testsupport::pdfText(folder + QStringLiteral("/out.pdf"));
    for (const char* caption : {"رقم السيارة", "اسم المستخدم", "الرقم الضريبي", "المشروع"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(caption))) << caption << "\n" << text.toStdString();
    }
    // A placeholder is its name between angle brackets; text extraction may give the brackets of
    // a right-to-left run mirrored.
    for (const char* placeholder : {"رقم السيارة", "اسم السائق", "الوزن الصافي", "كود العميل", "رقم الشحنة"}) {
        const QString name = QString::fromUtf8(placeholder);
        EXPECT_TRUE(text.contains(QLatin1Char('<') + name + QLatin1Char('>')) ||
                    text.contains(QLatin1Char('>') + name + QLatin1Char('<')))
            << placeholder << "\n"
            << text.toStdString();
    }
}

// Weighing 1 is rendered with the multi template. Its QR payload must carry the stored values: W1
// 14250 and W2 42870 give NW 28620, because 42870 − 14250 = 28620. The PDF must show each of the
// three sub-weighing nets.
TEST_F(CliTest, RenderAStoredWeighing)
{
    ASSERT_EQ(runCli({QStringLiteral("create-database"), QStringLiteral("--demo")}).exitCode, 0);
    const QString folder = testsupport::freshFolder(QStringLiteral("render-ticket"));
    const CliRun png = runCli({QStringLiteral("render"), QStringLiteral("--builtin"), QStringLiteral("multi"),
                               QStringLiteral("--ticket"), QStringLiteral("1"), QStringLiteral("--png"),
                               folder + QStringLiteral("/t.png")});
    ASSERT_EQ(png.exitCode, 0) << png.errors.toStdString();
    const QString payload = QString::fromUtf8(testsupport::decodeQr(QImage(folder + QStringLiteral("/t.png"))).bytes);
    EXPECT_TRUE(payload.startsWith(QStringLiteral("KV;NO;1;W1;14250;D1;2024-05-14 10:12;W2;42870;D2;2024-05-14 10:42;"
                                                  "NW;28620;NT;حمولة مغطاة;PN;أ ب ج 1234;PD;رمل مغسول")))
        << payload.toStdString();

    const CliRun pdf = runCli({QStringLiteral("render"), QStringLiteral("--builtin"), QStringLiteral("multi"),
                               QStringLiteral("--ticket"), QStringLiteral("1"), QStringLiteral("--pdf"),
                               folder + QStringLiteral("/t.pdf")});
    ASSERT_EQ(pdf.exitCode, 0) << pdf.errors.toStdString();
    const QString text = testsupport::pdfText(folder + QStringLiteral("/t.pdf"));
    // The sub-weighings of the weighing, one line each.
    for (const char* net : {"9550", "9600", "9470"}) {
        EXPECT_TRUE(text.contains(QString::fromLatin1(net))) << net;
    }

    // Ticket 999 must not render, and the error must name the number asked for.
    const CliRun missing = runCli({QStringLiteral("render"), QStringLiteral("--builtin"), QStringLiteral("single"),
                                   QStringLiteral("--ticket"), QStringLiteral("999"), QStringLiteral("--pdf"),
                                   folder + QStringLiteral("/none.pdf")});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_TRUE(missing.errors.contains(QStringLiteral("999")));
}

// The multi ticket's demo prints the sub-weighings the designer shows as sample rows: weighing 1's.
TEST_F(CliTest, RenderTheMultiDemoWithTheDesignersSampleRows)
{
    ASSERT_EQ(runCli({QStringLiteral("create-database"), QStringLiteral("--demo")}).exitCode, 0);
    const QString out = testsupport::freshFolder(QStringLiteral("render-multi-demo")) + QStringLiteral("/demo.pdf");
    const CliRun pdf = runCli({QStringLiteral("render"), QStringLiteral("--builtin"), QStringLiteral("multi"),
                               QStringLiteral("--demo"), QStringLiteral("--pdf"), out});
    ASSERT_EQ(pdf.exitCode, 0) << pdf.errors.toStdString();
    const QString text = testsupport::pdfText(out);
    for (const char* net : {"9550", "9600", "9470"}) {
        EXPECT_TRUE(text.contains(QLatin1StringView(net))) << net << "\n" << text.toStdString();
    }
}

// inspect prints one JSON object per template object, one per line. The cases check how many
// objects there are and where the QR barcode sits. Without custom fields, the single ticket's
// barcode top moves from 805.15801 to 492.10266, that is up by 313.05535.
TEST_F(CliTest, InspectListsEveryObjectAfterTheCustomFields)
{
    struct Case {
        const char* name;
        QStringList args;
        int objects;
        double barcodeTop;
    };
    const Case cases[] = {
        {"single as designed", {QStringLiteral("--builtin"), QStringLiteral("single")}, 88, 805.15801},
        {"single without custom fields",
         {QStringLiteral("--builtin"), QStringLiteral("single"), QStringLiteral("--custom-fields"),
          QStringLiteral("0")},
         56,
         492.10266},
        {"multi without custom fields",
         {QStringLiteral("--builtin"), QStringLiteral("multi"), QStringLiteral("--custom-fields"), QStringLiteral("0")},
         91,
         11.45671},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = runCli(QStringList{QStringLiteral("inspect")} + c.args);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        // SkipEmptyParts drops the empty part after the final newline, so the count is of objects
        // only.
        const QStringList lines = run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), c.objects) << c.args.join(QLatin1Char(' ')).toStdString();
        bool found = false;
        for (const QString& line : lines) {
            const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
            // Every line, not just the barcode's, must have exactly nine keys.
            EXPECT_EQ(o.keys().size(), 9);
            if (o.value(QStringLiteral("name")).toString() == QStringLiteral("TicketBarcode")) {
                found = true;
                EXPECT_NEAR(o.value(QStringLiteral("top")).toDouble(), c.barcodeTop, 1e-5);
                EXPECT_EQ(o.value(QStringLiteral("kind")).toString(), QStringLiteral("qr"));
                EXPECT_EQ(o.value(QStringLiteral("parent")).toString(), QStringLiteral("TicketFieldBand"));
            }
        }
        EXPECT_TRUE(found);
    }
    // A template that is not XML must fail, and the error must contain the word "line".
    const CliRun broken =
        runCli({QStringLiteral("inspect"), QStringLiteral("--template"),
                testsupport::sourceDir() + QStringLiteral("/tests/fixtures/templates/broken-not-xml.tkt")});
    EXPECT_NE(broken.exitCode, 0);
    EXPECT_TRUE(broken.errors.contains(QStringLiteral("line"))) << broken.errors.toStdString();
}

// The order matters. The backup is taken before the script renames driver 1, so the restored copy
// keeps the demo name while the current database holds "changed". Restoring into a separate file
// leaves the current database alone.
TEST_F(CliTest, BackupRestoreAndRunScript)
{
    ASSERT_EQ(runCli({QStringLiteral("create-database"), QStringLiteral("--demo")}).exitCode, 0);
    const QString folder = testsupport::freshFolder(QStringLiteral("cli-files"));
    const CliRun backup = runCli({QStringLiteral("backup"), folder + QStringLiteral("/demo.fbk")});
    ASSERT_EQ(backup.exitCode, 0) << backup.errors.toStdString();
    EXPECT_TRUE(backup.output.trimmed().split(QLatin1Char('\n')).last().startsWith(QStringLiteral("backed up ")));

    QFile script(folder + QStringLiteral("/change.sql"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("update tblDrivers set NAME = 'changed' where DRVID = 1\n#endl\n");
    script.close();
    const CliRun run = runCli({QStringLiteral("run-script"), script.fileName()});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    const CliRun restore = runCli(
        {QStringLiteral("restore"), folder + QStringLiteral("/demo.fbk"), folder + QStringLiteral("/restored.fdb")});
    ASSERT_EQ(restore.exitCode, 0) << restore.errors.toStdString();
    {
        // Each module lives in its own block, so it is destroyed before the next one connects.
        auto restored = testsupport::connectModule(folder + QStringLiteral("/restored.fdb"));
        EXPECT_EQ(
            testsupport::scalar(*restored, QStringLiteral("select NAME from tblDrivers where DRVID = 1")).toString(),
            QStringLiteral("أحمد محمد العلي"));
    }
    {
        auto current = testsupport::connectModule(data::TFirebirdDataModule::localDatabaseFile());
        EXPECT_EQ(
            testsupport::scalar(*current, QStringLiteral("select NAME from tblDrivers where DRVID = 1")).toString(),
            QStringLiteral("changed"));
    }

    struct Case {
        QStringList args;
        std::string reason;
    };
    // Each failing command line is paired with text its error must contain. A missing script is
    // reported in Arabic, and a backup into a folder that does not exist must name that folder.
    const Case failures[] = {
        {{QStringLiteral("restore"), folder + QStringLiteral("/missing.fbk")}, "does not exist"},
        {{QStringLiteral("run-script"), folder + QStringLiteral("/missing.sql")}, "لم يتم العثور على الملف"},
        {{QStringLiteral("backup")}, "give one backup file"},
        {{QStringLiteral("backup"), folder + QStringLiteral("/no-such-folder/demo.fbk")},
         "the folder " + (folder + QStringLiteral("/no-such-folder does not exist")).toStdString()},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CliRun failed = runCli(c.args);
        EXPECT_NE(failed.exitCode, 0) << c.reason;
        // The reason is kept as UTF-8 bytes, so it can be streamed into the failure message and
        // also turned into a QString for the Arabic text.
        EXPECT_TRUE(failed.errors.contains(QString::fromUtf8(c.reason))) << failed.errors.toStdString();
    }
}

// The password comes from standard input, and the trailing newline must not be kept. Settings are
// reloaded in this process and read back through the matching reader. The machine file must not
// contain "ss w", a piece of the plain text. The quote, the space and ö check quoting and
// encoding.
TEST_F(CliTest, StorePasswordKeepsItEncryptedInTheMachineSettings)
{
    struct Case {
        const char* flag;
        QString (*read)();
    };
    const Case cases[] = {{"--server", &common::storedServerPassword}, {"--factory", &common::factoryDefaultPassword}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        const CliRun run = runCli({QStringLiteral("store-password"), QString::fromLatin1(c.flag)}, "Pa'ss wörd\n");
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        common::LoadInstallationSettings();
        EXPECT_EQ(c.read(), QStringLiteral("Pa'ss wörd")) << c.flag;
        QFile settings(os::SettingsStore::keyFile(os::SettingsRoot::LocalMachine, common::GetRegistryKeyPath()));
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
        EXPECT_FALSE(settings.readAll().contains("ss w")) << "the password is stored in the clear";
    }
    // Empty input fails, and so does a password with neither --server nor --factory.
    EXPECT_NE(runCli({QStringLiteral("store-password"), QStringLiteral("--server")}, "").exitCode, 0);
    EXPECT_NE(runCli({QStringLiteral("store-password")}, "x\n").exitCode, 0);
    // Clearing and reloading keeps the stored passwords away from later tests.
    testsupport::clearSettings();
    common::LoadInstallationSettings();
}
