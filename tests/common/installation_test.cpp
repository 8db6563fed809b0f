// Installation settings read from the per-user and machine settings files.

#include "common/folders.h"
#include "common/installation.h"
#include "platform/os/settingsstore.h"
#include "support/testenvironment.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace common;
using testsupport::writeMachineSetting;

class InstallationSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // LoadInstallationSettings reads into the one process-wide object, so each test starts
        // with empty settings files and default values.
        testsupport::clearSettings();
        installationSettings() = InstallationSettings{};
    }
};

TEST_F(InstallationSettingsTest, NoKeyGivesDefaultsAndCreatesThePerUserKey)
{
    const QString userFile = os::SettingsStore::keyFile(os::SettingsRoot::CurrentUser, GetRegistryKeyPath());
    // The per-user file must be absent before the load, because this test checks that loading
    // creates it.
    ASSERT_FALSE(QFileInfo::exists(userFile));
    LoadInstallationSettings();
    const InstallationSettings& s = installationSettings();
    // With no keys at all, the defaults are database type "s", installation type 0 and empty
    // server, port, name and folder.
    EXPECT_EQ(s.databaseType, QStringLiteral("s"));
    EXPECT_EQ(s.installationType, 0);
    EXPECT_TRUE(s.databaseServer.isEmpty());
    EXPECT_TRUE(s.databasePort.isEmpty());
    EXPECT_TRUE(s.databaseName.isEmpty());
    EXPECT_TRUE(s.databaseFolder.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(userFile));
    EXPECT_TRUE(userFile.endsWith(QStringLiteral("/config/Dalvoren/Kestrova.conf")));
}

TEST_F(InstallationSettingsTest, ValuesAreReadFromBothRoots)
{
    // The database path is read from the per-user root, while the type, server, port and name come
    // from the machine root.
    testsupport::writeUserSetting(QStringLiteral("APP_DATABASE_PATH"), QStringLiteral("/srv/kestrova"));
    writeMachineSetting(QStringLiteral("APP_DATABASE_TYPE"), QStringLiteral("CS"));
    writeMachineSetting(QStringLiteral("APP_DATABASE_SERVER"), QStringLiteral(" server1 "));
    writeMachineSetting(QStringLiteral("APP_DATABASE_PORT"), QStringLiteral("3051"));
    writeMachineSetting(QStringLiteral("APP_DATABASE_NAME"), QStringLiteral("/data/k.fdb"));
    LoadInstallationSettings();
    const InstallationSettings& s = installationSettings();
    EXPECT_EQ(s.databaseFolder, QStringLiteral("/srv/kestrova"));
    EXPECT_EQ(s.databaseType, QStringLiteral("CS"));          // lower-cased only where it is compared
    EXPECT_EQ(s.databaseServer, QStringLiteral(" server1 ")); // no trimming
    EXPECT_EQ(s.databasePort, QStringLiteral("3051"));
    EXPECT_EQ(s.databaseName, QStringLiteral("/data/k.fdb"));
}

TEST_F(InstallationSettingsTest, InstallationTypeTable)
{
    struct Case {
        const char* name;
        const char* stored;
        int previous;
        int expected;
    };
    // Matching is case-insensitive and an empty value means "std". Unknown text keeps whatever
    // value was there before, as the two "server" cases with previous values 0 and 2 show.
    const Case cases[] = {
        {"std", "std", 2, 0},
        {"svr", "svr", 0, 1},
        {"upper case svr", "SVR", 0, 1},
        {"mixed case clt", "Clt", 0, 2},
        {"unknown text keeps 0", "server", 0, 0},
        {"unknown text keeps 2", "server", 2, 2},
        {"empty means std", "", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::clearSettings();
        // An empty stored text means the key is not written at all, so "empty means std" covers a
        // missing setting.
        if (*c.stored) {
            writeMachineSetting(QStringLiteral("APP_INSTALLTION_TYPE"), QString::fromLatin1(c.stored));
        }
        // Setting the previous value before the load shows whether the load overwrites it or keeps
        // it.
        installationSettings().installationType = static_cast<std::uint8_t>(c.previous);
        LoadInstallationSettings();
        EXPECT_EQ(installationSettings().installationType, c.expected) << c.stored << " after " << c.previous;
    }
}

TEST_F(InstallationSettingsTest, PasswordsComeFromSettingsWithTheFactoryDefault)
{
    LoadInstallationSettings();
    // With no stored password, the server password equals the factory default.
    EXPECT_EQ(storedServerPassword(), QStringLiteral("masterkey"));
    EXPECT_EQ(factoryDefaultPassword(), QStringLiteral("masterkey"));
}

TEST(AppStateTest, StartValues)
{
    // This is not a fixture test. It reads appState() as earlier tests left it, which is the start
    // state only as long as none of them change it.
    const AppState& s = appState();
    EXPECT_EQ(s.CurrentUserId, 1);
    EXPECT_TRUE(s.CurrentUserName.isEmpty());
    EXPECT_FALSE(s.UserFilterEnabled);
    EXPECT_FALSE(s.UserFilterApplies);
    EXPECT_FALSE(s.PendingHoursFilterOn);
    EXPECT_EQ(s.PendingHoursLimit, 0);
    EXPECT_EQ(s.PriceSetting, 0);
    EXPECT_FALSE(UseDatabaseFolderAsShared);
}
