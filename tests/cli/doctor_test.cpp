// morvenda-cli doctor: what an installer reads about the installation, and its exit code.

#include "clirun.h"

#include "common/cipher.h"
#include "common/folders.h"
#include "common/installation.h"
#include "data/firebirddatamodule.h"
#include "platform/os/settingsstore.h"
#include "support/otheruser.h"
#include "support/recordingpresenter.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using clitest::CliRun;
using clitest::runCli;

// Before and after each test, the local database is removed and the settings are cleared.
// LoadInstallationSettings then re-reads them, so what this process reads through
// installationSettings() matches the cleared state.
class DoctorTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        QFile::remove(data::TFirebirdDataModule::localDatabaseFile());
        testsupport::clearSettings();
        common::LoadInstallationSettings();
    }
};

// The line of the doctor's output that starts with label ("" when there is none).
QString lineOf(const CliRun& run, const QString& label)
{
    // The first line with the label as a prefix wins. Labels end in ": ", which keeps "database: "
    // from matching another line.
    for (const QString& line : run.output.split(QLatin1Char('\n'))) {
        if (line.startsWith(label)) {
            return line;
        }
    }
    return {};
}

struct Expected {
    const char* name;
    QString label;
    QStringList parts; // every one of them is on the line
};

// An ASSERT failure returns from this function, so once an expected line is missing, the entries
// after it are not checked.
void expectLines(const CliRun& run, const std::vector<Expected>& lines)
{
    for (const Expected& e : lines) {
        SCOPED_TRACE(e.name);
        const QString line = lineOf(run, e.label);
        ASSERT_FALSE(line.isEmpty()) << "no line " << e.label.toStdString() << " in:\n" << run.output.toStdString();
        for (const QString& part : e.parts) {
            EXPECT_TRUE(line.contains(part)) << line.toStdString() << "\nlacks " << part.toStdString();
        }
    }
}

// None of the secrets of the machine settings appears in what the doctor prints.
void expectNoSecrets(const CliRun& run, const QStringList& plainPasswords)
{
    // The settings are reloaded to see what the program stored on disk. The pass phrase and both
    // stored password ciphers are then checked, along with the plain passwords given, against
    // standard output and standard error. Empty values are skipped, because every text contains
    // the empty string.
    common::LoadInstallationSettings();
    const common::InstallationSettings& s = common::installationSettings();
    QStringList secrets = plainPasswords;
    secrets << s.cipherPassphrase << s.serverPasswordCipher << s.factoryPasswordCipher;
    for (const QString& secret : secrets) {
        if (!secret.isEmpty()) {
            EXPECT_FALSE(run.output.contains(secret) || run.errors.contains(secret)) << "printed a secret";
        }
    }
}

} // namespace

// A demo database and a stored server password should make the doctor pass with exit code 0 and
// print every labelled line. "mode 06" is a substring check, so mode 0600 and mode 0640 both
// satisfy it.
TEST_F(DoctorTest, AHealthyEmbeddedInstallation)
{
    ASSERT_EQ(runCli({QStringLiteral("create-database"), QStringLiteral("--demo")}).exitCode, 0);
    const CliRun stored =
        runCli({QStringLiteral("store-password"), QStringLiteral("--server")}, "doctor-secret-77\n");
    ASSERT_EQ(stored.exitCode, 0) << stored.errors.toStdString();

    const CliRun run = runCli({QStringLiteral("doctor")});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString() << run.errors.toStdString();
    const QString machine =
        os::SettingsStore::keyFile(os::SettingsRoot::LocalMachine, common::GetRegistryKeyPath());
    expectLines(run, {
        {"user settings", QStringLiteral("settings (user): "),
         {os::SettingsStore::keyFile(os::SettingsRoot::CurrentUser, common::GetRegistryKeyPath())}},
        {"machine settings with their mode", QStringLiteral("settings (machine): "),
         {machine, QStringLiteral("mode 06")}},
        {"shared folder", QStringLiteral("shared folder: "),
         {common::GetSharedDocumentsFolder(), QStringLiteral("writable")}},
        {"database", QStringLiteral("database: "),
         {QStringLiteral("embedded ") + data::TFirebirdDataModule::localDatabaseFile(), QStringLiteral("reachable"),
          QStringLiteral("Firebird 3."), QStringLiteral("schema ok")}},
        {"connection", QStringLiteral("connection: "),
         {QStringLiteral("isolation "), QStringLiteral("lock wait "), QStringLiteral("character set UTF8"),
          QStringLiteral("dialect 3")}},
        {"backup tool", QStringLiteral("gbak: "), {QStringLiteral("gbak")}},
        {"fonts", QStringLiteral("arabic fonts: "), {}},
        {"printer", QStringLiteral("printer: "), {}},
        {"result", QStringLiteral("result: "), {QStringLiteral("ok")}},
    });
    // The fonts line needs no particular part, but it must not report NONE.
    EXPECT_FALSE(lineOf(run, QStringLiteral("arabic fonts: ")).contains(QStringLiteral("NONE")));
    expectNoSecrets(run, {QStringLiteral("doctor-secret-77")});
}

// With no database and no settings, the doctor exits with 1. It marks the machine settings missing
// and the database MISSING, and its result names the database.
TEST_F(DoctorTest, AMissingDatabaseIsNamedAndFails)
{
    const CliRun run = runCli({QStringLiteral("doctor")});
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    expectLines(run, {
        {"settings missing", QStringLiteral("settings (machine): "), {QStringLiteral("missing")}},
        {"database", QStringLiteral("database: "),
         {data::TFirebirdDataModule::localDatabaseFile(), QStringLiteral("MISSING")}},
        {"result", QStringLiteral("result: "), {QStringLiteral("the database")}},
    });
    // Every other fact is still reported.
    for (const char* label : {"shared folder: ", "gbak: ", "arabic fonts: ", "printer: "}) {
        EXPECT_FALSE(lineOf(run, QString::fromLatin1(label)).isEmpty()) << label;
    }
}

// A user of the station who may not read the machine settings (written by root on a machine
// without the installation group) would run on the defaults: the doctor says so and fails.
TEST_F(DoctorTest, MachineSettingsThatTheUserCannotReadFail)
{
    // Writing the file as root and running a second user both require root, so otherwise the test
    // is skipped.
    if (!testsupport::runningAsRoot()) {
        GTEST_SKIP() << "not running as root: cannot write the machine file as root nor act as a second user";
    }
    ASSERT_EQ(runCli({QStringLiteral("store-password"), QStringLiteral("--server")}, "pw\n").exitCode, 0);
    const QString machine =
        os::SettingsStore::keyFile(os::SettingsRoot::LocalMachine, common::GetRegistryKeyPath());
    // Whoever the file is shared with, this user is not: no supplementary groups.
    ASSERT_EQ(::chmod(QFile::encodeName(machine).constData(), 0640), 0);
    testsupport::letOthersReach(QFileInfo(machine).path());
    const QString home = testsupport::freshFolder(QStringLiteral("doctor-user"));
    ASSERT_EQ(::chown(QFile::encodeName(home).constData(), testsupport::kOtherUserId, testsupport::kOtherUserId), 0);
    testsupport::letOthersReach(home);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Each of these variables is pointed at a folder under the home owned by the second user, so
    // the run's per-user locations are its own.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "MORVENDA_COMMON_DOCUMENTS"}) {
        environment.insert(QString::fromLatin1(name), home + QLatin1Char('/') + QString::fromLatin1(name).toLower());
    }
    const testsupport::OtherUserRun run = testsupport::runAsOtherUser(
        {testsupport::binDir() + QStringLiteral("/morvenda-cli"), QStringLiteral("doctor")}, environment);
    // The raw bytes of the other user's run are turned into a CliRun, so expectLines can read
    // them.
    const CliRun seen{run.exitCode, QString::fromUtf8(run.output), QString::fromUtf8(run.errors)};
    EXPECT_EQ(seen.exitCode, 1) << seen.output.toStdString() << seen.errors.toStdString();
    expectLines(seen, {
        {"machine settings", QStringLiteral("settings (machine): "),
         {machine, QStringLiteral("mode 0640"), QStringLiteral("NOT READABLE")}},
        {"result", QStringLiteral("result: "), {QStringLiteral("readable settings")}},
    });
}

// A database that is not the weighbridge's (no tblBackupFields) is reachable but wrong.
TEST_F(DoctorTest, ADatabaseWithoutTheSchemaFails)
{
    {
        // The block closes the module before the doctor opens the same file.
        const QString path = testsupport::createSchemaDatabase(data::TFirebirdDataModule::localDatabaseFile());
        auto module = testsupport::connectModule(path);
        testsupport::execSql(*module, QStringLiteral("drop table tblBackupFields"));
    }
    const CliRun run = runCli({QStringLiteral("doctor")});
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    expectLines(run, {
        {"database", QStringLiteral("database: "), {QStringLiteral("reachable"), QStringLiteral("schema WRONG")}},
        {"result", QStringLiteral("result: "), {QStringLiteral("the database")}},
    });
}

// A station of a server installation: the password stored by store-password (under the pass phrase
// it created) opens the database, and the doctor reports the server and the connection.
TEST_F(DoctorTest, AServerInstallation)
{
    // This test needs the server that ./test.sh provides, so it is skipped without one.
    if (!testsupport::haveTestServer()) {
        GTEST_SKIP() << "no test server (run through ./test.sh)";
    }
    const QString password = testsupport::serverPassword();
    const CliRun stored = runCli({QStringLiteral("store-password"), QStringLiteral("--server")}, password.toUtf8() + '\n');
    ASSERT_EQ(stored.exitCode, 0) << stored.errors.toStdString();
    common::LoadInstallationSettings();
    ASSERT_FALSE(common::installationSettings().cipherPassphrase.isEmpty());

    const QString name = testsupport::serverDataDir() + QStringLiteral("/doctor-server.fdb");
    // The address has the form server/port. It is joined to the file name by ':' to give the
    // database name used below.
    const QString address = QStringLiteral("%1/%2").arg(testsupport::serverAddress(), testsupport::serverPort());
    {
        common::installationSettings().installationType = 1;
        testsupport::RecordingPresenter presenter;
        data::TFirebirdDataModule creator;
        // The presenter collects the messages from database creation, so the first one can explain
        // a failure.
        ASSERT_TRUE(creator.CreateDatabaseFile(address + QLatin1Char(':') + name))
            << (presenter.messages.isEmpty() ? std::string() : presenter.messages.first().text.toStdString());
    }
    // These machine settings switch the station from the embedded database to the server database
    // made above.
    testsupport::writeMachineSetting(common::settingname::databaseType(), QStringLiteral("cs"));
    testsupport::writeMachineSetting(common::settingname::databaseServer(), testsupport::serverAddress());
    testsupport::writeMachineSetting(common::settingname::databasePort(), testsupport::serverPort());
    testsupport::writeMachineSetting(common::settingname::databaseName(), name);

    const CliRun run = runCli({QStringLiteral("doctor")});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString() << run.errors.toStdString();
    expectLines(run, {
        {"database", QStringLiteral("database: "),
         {QStringLiteral("server ") + address + QLatin1Char(':') + name, QStringLiteral("reachable"),
          QStringLiteral("Firebird 3."), QStringLiteral("schema ok")}},
        {"connection", QStringLiteral("connection: "),
         {QStringLiteral("character set UTF8"), QStringLiteral("dialect 3")}},
        {"result", QStringLiteral("result: "), {QStringLiteral("ok")}},
    });
    expectNoSecrets(run, {password});

    // The same station with a wrong stored password: not reachable, and still nothing secret shown.
    const CliRun wrong =
        runCli({QStringLiteral("store-password"), QStringLiteral("--server")}, "wrong-password-42\n");
    ASSERT_EQ(wrong.exitCode, 0);
    const CliRun refused = runCli({QStringLiteral("doctor")});
    EXPECT_EQ(refused.exitCode, 1);
    expectLines(refused, {{"database", QStringLiteral("database: "), {QStringLiteral("NOT REACHABLE")}}});
    expectNoSecrets(refused, {password, QStringLiteral("wrong-password-42")});
}
