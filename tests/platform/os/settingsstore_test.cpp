// The settings store: INI files standing in for the registry's two roots.

#include "platform/os/settingsstore.h"
#include "support/testenvironment.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using os::SettingsRoot;
using os::SettingsStore;

TEST(SettingsStoreTest, RootsLiveInTheXdgFolders)
{
    const QString key = QStringLiteral("\\Software\\Dalvoren\\Kestrova");
    EXPECT_EQ(SettingsStore::keyFile(SettingsRoot::CurrentUser, key),
              testsupport::testRoot() + QStringLiteral("/config/Dalvoren/Kestrova.conf"));
    EXPECT_EQ(SettingsStore::keyFile(SettingsRoot::LocalMachine, key),
              testsupport::testRoot() + QStringLiteral("/etc-xdg/Dalvoren/Kestrova.conf"));
}

TEST(SettingsStoreTest, OpeningWithoutCreateLeavesNoKeyAndReadsEmpty)
{
    const QString key = QStringLiteral("\\Software\\Dalvoren\\Probe");
    SettingsStore store(SettingsRoot::LocalMachine, key, false);
    EXPECT_FALSE(store.exists());
    EXPECT_TRUE(store.readString(QStringLiteral("APP_DATABASE_TYPE")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(SettingsStore::keyFile(SettingsRoot::LocalMachine, key)));
}

TEST(SettingsStoreTest, ValuesRoundTripIncludingCommasAndArabic)
{
    const QString key = QStringLiteral("\\Software\\Dalvoren\\RoundTrip");
    {
        SettingsStore store(SettingsRoot::CurrentUser, key, true);
        store.writeString(QStringLiteral("A"), QStringLiteral("x, y"));
        store.writeString(QStringLiteral("B"), QStringLiteral("الرياض"));
        store.sync();
    }
    SettingsStore store(SettingsRoot::CurrentUser, key, false);
    EXPECT_EQ(store.readString(QStringLiteral("A")), QStringLiteral("x, y"));
    EXPECT_EQ(store.readString(QStringLiteral("B")), QStringLiteral("الرياض"));
    // Value names are in [General], as the installation's own tools write them.
    QFile file(store.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("[General]"));
}
