// Creating a database file and loading the schema into it.

#include "common/cipher.h"
#include "common/installation.h"
#include "common/messages.h"
#include "data/firebirddatamodule.h"
#include "support/recordingpresenter.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace data;

namespace {

// Stores the text as UTF-8 through writeTestFile and hands back its result, which the tests then
// give to setCreationScriptPath as the script the module runs.
QString writeScript(const QString& name, const QString& text)
{
    return testsupport::writeTestFile(name, text.toUtf8());
}

} // namespace

// Table-driven check of how splitScript cuts a script at each "#endl" marker, including the edge
// cases of leading, trailing and repeated markers and of input without any marker.
TEST(SplitScriptTest, Table)
{
    struct Case {
        const char* name;
        QString script;
        QStringList pieces;
    };
    // Worked example: "a\n#endl\nb\n#endl" yields "a\n" and "\nb\n" and no third piece, so a
    // marker at the very end adds nothing; "a#endl\n" does keep the lone "\n" after the marker,
    // and "#endl#endl" yields two empty pieces rather than none.
    const Case cases[] = {
        {"two statements", QStringLiteral("a\n#endl\nb\n#endl"), {QStringLiteral("a\n"), QStringLiteral("\nb\n")}},
        {"text after the last marker", QStringLiteral("a#endlb"), {QStringLiteral("a"), QStringLiteral("b")}},
        {"line break after the last marker", QStringLiteral("a#endl\n"), {QStringLiteral("a"), QStringLiteral("\n")}},
        {"empty pieces kept", QStringLiteral("#endl#endl"), {QString(), QString()}},
        {"no marker", QStringLiteral("select 1"), {QStringLiteral("select 1")}},
        {"empty", QString(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name goes both into SCOPED_TRACE and into the failure text, so a failing row
        // can be told apart from the others.
        EXPECT_EQ(splitScript(c.script), c.pieces) << c.name;
    }
}

// Creates a file through the default schema script in a folder and file name that both contain
// single quotes, then opens it over a second module to prove the schema was loaded into it.
TEST(CreateDatabaseFileTest, CreatesADatabaseThatPassesTheSchemaCheck)
{
    // Collects the messages the module reports; the tests read them back from presenter.messages.
    testsupport::RecordingPresenter presenter;
    // A single quote in the path must not break the statement.
    const QString folder = testsupport::freshFolder(QStringLiteral("create/o'brien's"));
    const QString path = folder + QStringLiteral("/new'one.fdb");
    TFirebirdDataModule module;
    // On failure the first recorded message is printed with the assertion, or nothing when no
    // message was recorded.
    ASSERT_TRUE(module.CreateDatabaseFile(path))
        << (presenter.messages.isEmpty() ? std::string() : presenter.messages.first().text.toStdString());
    EXPECT_TRUE(presenter.messages.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(path));
    // After a successful creation the client library is unloaded again and no connection is left
    // open.
    EXPECT_FALSE(module.isClientLibraryLoaded());
    EXPECT_FALSE(module.DBConnection.isConnected());
    // The parameters keep pointing at the new file.
    EXPECT_EQ(module.DBConnection.params().value(QStringLiteral("Database")), path);

    // A separate module connected to the new file reads the schema back, so the check does not
    // rely on any state left in the creating module.
    auto reader = testsupport::connectModule(path);
    EXPECT_TRUE(reader->is_table_exists(QStringLiteral("tblBackupFields")));
    const QString sign = reader->databaseUniqueSign();
    // Only the length of the sign is checked, not its content.
    EXPECT_EQ(sign.size(), 36);
}

// Creation sets the connection's Password parameter from the installation type: type 0 gives the
// fixed "masterkey", types 1 and 2 the server password held in the settings.
TEST(CreateDatabaseFileTest, PasswordDependsOnTheInstallationType)
{
    struct Case {
        int installationType;
        const char* expected;
    };
    const Case cases[] = {{0, "masterkey"}, {1, "server-pw"}, {2, "server-pw"}};
    // installationSettings() is process-wide and is written below, so a copy is taken here and
    // assigned back once the cases are done.
    const common::InstallationSettings saved = common::installationSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE("installation type " + std::to_string(c.installationType));
        common::installationSettings().installationType = static_cast<std::uint8_t>(c.installationType);
        // The password is stored encrypted, while the expected value is the plain text, so for
        // types 1 and 2 the module has to decrypt it before using it.
        common::installationSettings().serverPasswordCipher = common::EncryptText(QStringLiteral("server-pw"));
        testsupport::RecordingPresenter presenter;
        TFirebirdDataModule module;
        // Each case gets its own folder named after the type, since creation refuses a file that
        // already exists.
        const QString path =
            testsupport::freshFolder(QStringLiteral("pwtype%1").arg(c.installationType)) + QStringLiteral("/k.fdb");
        ASSERT_TRUE(module.CreateDatabaseFile(path));
        EXPECT_EQ(module.DBConnection.params().value(QStringLiteral("Password")), QString::fromLatin1(c.expected));
    }
    common::installationSettings() = saved;
}

// A failing statement and a missing script both make creation return false with one error message,
// keep the client library loaded and leave no connection; the same module must then still create a
// database from a valid script.
TEST(CreateDatabaseFileTest, FailuresAreReportedAndKeepTheLibraryLoaded)
{
    struct Case {
        const char* name;
        QString script; // empty: a resource that does not exist
        bool fileStays;
    };
    const Case cases[] = {
        {"failing statement", QStringLiteral("create table T1 (A integer)\n#endl\ncreate tabel broken\n#endl"), true},
        {"missing script", QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordingPresenter presenter;
        TFirebirdDataModule module;
        // Replaces the script that CreateDatabaseFile runs, so the failure happens while the
        // schema is loaded rather than while the file is created.
        module.setCreationScriptPath(c.script.isEmpty() ? QStringLiteral(":/no/such/script.sql")
                                                        : writeScript(QStringLiteral("bad.sql"), c.script));
        const QString path = testsupport::freshFolder(QStringLiteral("fail")) + QStringLiteral("/f.fdb");
        EXPECT_FALSE(module.CreateDatabaseFile(path)) << c.name;
        ASSERT_EQ(presenter.messages.size(), 1) << c.name;
        const QString text = presenter.messages.first().text;
        EXPECT_TRUE(text.startsWith(common::message(common::Msg::CreateFailed) + QStringLiteral("\r\n"))) << c.name;
        // With the prefix length n, the text must be longer than n + 3, so after the "\r\n" at
        // least two characters of detail follow.
        EXPECT_GT(text.size(), common::message(common::Msg::CreateFailed).size() + 3) << c.name;
        EXPECT_EQ(presenter.messages.first().kind, common::MessageKind::Error);
        EXPECT_TRUE(module.isClientLibraryLoaded()) << c.name;
        EXPECT_FALSE(module.DBConnection.isConnected()) << c.name;
        // The file stays in both cases, even when the script resource does not exist, so the empty
        // database file is created before the script is read.
        EXPECT_EQ(QFileInfo::exists(path), c.fileStays) << c.name;

        // The next creation reuses the loaded library and unloads it when it succeeds.
        module.setCreationScriptPath(writeScript(QStringLiteral("good.sql"),
                                                 QStringLiteral("create table tblConfig (CNFGID integer, CONFIGPARAM "
                                                                "varchar(50), CONFIGVALUE varchar(500))\n#endl\n")));
        const QString second = testsupport::freshFolder(QStringLiteral("fail-then")) + QStringLiteral("/g.fdb");
        // The second creation uses a script of a single table and another folder; its success must
        // also unload the library kept loaded by the failure.
        EXPECT_TRUE(module.CreateDatabaseFile(second)) << c.name;
        EXPECT_FALSE(module.isClientLibraryLoaded()) << c.name;
    }
}

// A file that already exists at the target path makes creation fail with one message, and its
// bytes must be left exactly as they were.
TEST(CreateDatabaseFileTest, AnExistingFileIsNotOverwritten)
{
    testsupport::RecordingPresenter presenter;
    const QString path = testsupport::freshFolder(QStringLiteral("exists")) + QStringLiteral("/e.fdb");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a database");
    }
    TFirebirdDataModule module;
    EXPECT_FALSE(module.CreateDatabaseFile(path));
    ASSERT_EQ(presenter.messages.size(), 1);
    // The reported text must contain "CreateDB"; the test does not check the rest of the message.
    EXPECT_TRUE(presenter.messages.first().text.contains(QStringLiteral("CreateDB")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not a database"));
}

// CreateDatabase without arguments creates localDatabaseFile(), which the test expects under the
// test root's shared documents folder.
TEST(CreateDatabaseTest, CreatesTheLocalFileInTheSharedFolder)
{
    testsupport::RecordingPresenter presenter;
    TFirebirdDataModule module;
    // Removed first because creation refuses an existing file, and removed again afterwards so no
    // later test finds one.
    QFile::remove(TFirebirdDataModule::localDatabaseFile());
    ASSERT_TRUE(module.CreateDatabase());
    EXPECT_TRUE(QFileInfo::exists(testsupport::testRoot() +
                                  QStringLiteral("/common-documents/Dalvoren/Kestrova/Kestrova.dbf")));
    QFile::remove(TFirebirdDataModule::localDatabaseFile());
}

// Creating the database in a setgid folder must give the file group read and write rights even
// under the strictest process mask.
TEST(CreateDatabaseFileTest, InTheStationsSetgidFolderEveryUserOfItsGroupMayOpenTheFile)
{
    // The strictest mask a user may have: the group's rights come from the station folder alone.
    const mode_t savedMask = ::umask(077);
    testsupport::RecordingPresenter presenter;
    const QString folder = testsupport::freshFolder(QStringLiteral("station-db"));
    // Mode 02770 gives the owner and the group full rights on the folder and sets the setgid bit,
    // so new files in it take the folder's group.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 02770), 0);
    const QString path = folder + QStringLiteral("/Kestrova.dbf");
    TFirebirdDataModule module;
    // The result is kept and checked only after the mask has been restored, so a failing ASSERT
    // cannot return with the process mask still at 077.
    const bool created = module.CreateDatabaseFile(path);
    ::umask(savedMask);
    ASSERT_TRUE(created);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    // 0060 are the group read and write bits; on failure the file's full permission bits are
    // printed in octal.
    EXPECT_EQ(status.st_mode & 0060, mode_t(0060)) << "mode " << std::oct << (status.st_mode & 07777);
}
