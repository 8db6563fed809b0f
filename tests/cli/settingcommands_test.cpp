// morvenda-cli store-password: the machine settings file keeps its secrets from other users, and
// the installation gets a pass phrase of its own without losing the passwords stored before it.

#include "clirun.h"

#include "common/cipher.h"
#include "common/folders.h"
#include "common/installation.h"
#include "platform/os/settingsstore.h"
#include "support/otheruser.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <grp.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

using clitest::CliRun;
using clitest::runCli;

QString machineFile()
{
    return os::SettingsStore::keyFile(os::SettingsRoot::LocalMachine, common::GetRegistryKeyPath());
}

struct FileAccess {
    unsigned mode = 0;
    unsigned owner = 0;
    unsigned group = 0;
};

FileAccess accessOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return {};
    }
    return {info.st_mode & 07777u, info.st_uid, info.st_gid};
}

class StorePasswordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::clearSettings();
        common::LoadInstallationSettings();
    }
    void TearDown() override
    {
        testsupport::clearSettings();
        common::LoadInstallationSettings();
    }
};

} // namespace

// Passwords stored under the fixed default pass phrase stay readable once store-password has
// given the installation its own: they are encrypted again under it, in the same write.
TEST_F(StorePasswordTest, CreatesTheInstallationsKeyAndKeepsEarlierPasswordsReadable)
{
    testsupport::writeMachineSetting(common::settingname::serverPassword(),
                                     common::EncryptText(QStringLiteral("كلمة سر الخادم 1")));
    const QString oldCipher = os::SettingsStore(os::SettingsRoot::LocalMachine, common::GetRegistryKeyPath(), false)
                                  .readString(common::settingname::serverPassword());

    const CliRun first = runCli({QStringLiteral("store-password"), QStringLiteral("--factory")}, "factory-pw\n");
    ASSERT_EQ(first.exitCode, 0) << first.errors.toStdString();
    EXPECT_TRUE(first.output.contains(QStringLiteral("created a pass phrase"))) << first.output.toStdString();

    common::LoadInstallationSettings();
    const common::InstallationSettings& s = common::installationSettings();
    const QString key = s.cipherPassphrase;
    EXPECT_EQ(QByteArray::fromBase64(key.toLatin1()).size(), 32) << key.toStdString();
    EXPECT_FALSE(first.output.contains(key)) << "the pass phrase was printed";
    EXPECT_EQ(common::storedServerPassword(), QStringLiteral("كلمة سر الخادم 1"));
    EXPECT_EQ(common::factoryDefaultPassword(), QStringLiteral("factory-pw"));
    EXPECT_NE(s.serverPasswordCipher, oldCipher);

    // Nothing in the file opens with the fixed default any more.
    const QString serverCipher = s.serverPasswordCipher;
    const QString factoryCipher = s.factoryPasswordCipher;
    common::installationSettings().cipherPassphrase.clear();
    EXPECT_TRUE(common::DecryptText(serverCipher).isEmpty());
    EXPECT_TRUE(common::DecryptText(factoryCipher).isEmpty());

    // A second password keeps the key it has.
    const CliRun second = runCli({QStringLiteral("store-password"), QStringLiteral("--server")}, "server-pw-2\n");
    ASSERT_EQ(second.exitCode, 0) << second.errors.toStdString();
    EXPECT_FALSE(second.output.contains(QStringLiteral("created a pass phrase")));
    common::LoadInstallationSettings();
    EXPECT_EQ(common::installationSettings().cipherPassphrase, key);
    EXPECT_EQ(common::storedServerPassword(), QStringLiteral("server-pw-2"));
    EXPECT_EQ(common::factoryDefaultPassword(), QStringLiteral("factory-pw"));
}

// A stored password that does not decrypt under the current key is kept as it was, with a warning;
// the key is created all the same.
TEST_F(StorePasswordTest, AnUnreadablePasswordIsKeptAsItIs)
{
    const QString unreadable = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
    testsupport::writeMachineSetting(common::settingname::factoryPassword(), unreadable);
    const CliRun run = runCli({QStringLiteral("store-password"), QStringLiteral("--server")}, "pw\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(common::settingname::factoryPassword())) << run.errors.toStdString();
    common::LoadInstallationSettings();
    EXPECT_FALSE(common::installationSettings().cipherPassphrase.isEmpty());
    EXPECT_EQ(common::installationSettings().factoryPasswordCipher, unreadable);
    EXPECT_EQ(common::storedServerPassword(), QStringLiteral("pw"));
}

// The machine file written by root: root and the installation group (when the machine has it) may
// read it, nobody else; a second user of the machine cannot, although the folder lets them through.
TEST_F(StorePasswordTest, TheMachineFileWrittenByRootIsKeptFromOtherUsers)
{
    if (!testsupport::runningAsRoot()) {
        GTEST_SKIP() << "not running as root: cannot write the machine file as root nor act as a second user";
    }
    const CliRun run = runCli({QStringLiteral("store-password"), QStringLiteral("--server")}, "Pa'ss wörd\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const FileAccess access = accessOf(machineFile());
    const struct group* installationGroup = ::getgrnam("kestrova");
    EXPECT_EQ(access.owner, 0u);
    if (installationGroup != nullptr) {
        EXPECT_EQ(access.mode, 0640u);
        EXPECT_EQ(access.group, installationGroup->gr_gid);
        EXPECT_TRUE(run.output.contains(QStringLiteral("group kestrova"))) << run.output.toStdString();
    } else {
        EXPECT_EQ(access.mode, 0600u);
        EXPECT_TRUE(run.output.contains(QStringLiteral("owner only"))) << run.output.toStdString();
    }

    const QString folder = QFileInfo(machineFile()).path();
    testsupport::letOthersReach(folder);
    const QString control = folder + QStringLiteral("/control.txt");
    QFile file(control);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("readable\n");
    file.close();
    QFile::setPermissions(control, QFile::permissions(control) | QFile::ReadOther);
    EXPECT_TRUE(testsupport::otherUserCanRead(control)) << "the second user cannot reach the folder at all";
    EXPECT_FALSE(testsupport::otherUserCanRead(machineFile()));
    QFile::remove(control);
}

// Written by an ordinary user (a machine file in a folder of their own): readable by them only.
TEST_F(StorePasswordTest, TheMachineFileWrittenByAnOrdinaryUserIsTheirsOnly)
{
    if (!testsupport::runningAsRoot()) {
        const CliRun run = runCli({QStringLiteral("store-password"), QStringLiteral("--server")}, "pw\n");
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(accessOf(machineFile()).mode, 0600u);
        return;
    }
    const QString home = testsupport::freshFolder(QStringLiteral("ordinary-user"));
    ASSERT_EQ(::chown(QFile::encodeName(home).constData(), testsupport::kOtherUserId, testsupport::kOtherUserId), 0);
    testsupport::letOthersReach(home);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_RUNTIME_DIR", "XDG_DATA_HOME",
                             "MORVENDA_COMMON_DOCUMENTS"}) {
        environment.insert(QString::fromLatin1(name), home + QLatin1Char('/') + QString::fromLatin1(name).toLower());
    }
    const testsupport::OtherUserRun run = testsupport::runAsOtherUser(
        {testsupport::binDir() + QStringLiteral("/morvenda-cli"), QStringLiteral("store-password"),
         QStringLiteral("--server")},
        environment, "pw\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString file = home + QStringLiteral("/xdg_config_dirs/Dalvoren/Kestrova.conf");
    const FileAccess access = accessOf(file);
    EXPECT_EQ(access.mode, 0600u);
    EXPECT_EQ(access.owner, testsupport::kOtherUserId);
    EXPECT_TRUE(QString::fromUtf8(run.output).contains(QStringLiteral("owner only")));
}
