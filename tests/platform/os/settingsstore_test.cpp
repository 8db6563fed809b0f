// The settings store: INI files standing in for the registry's two roots.

#include "platform/os/settingsstore.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

unsigned modeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

QString groupOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return {};
    }
    const struct group* g = ::getgrgid(info.st_gid);
    return g ? QString::fromLocal8Bit(g->gr_name) : QString::number(info.st_gid);
}

} // namespace

// A key that holds secrets is readable by its owner only (by root and the installation group for
// the machine key written by root); any other key keeps the access of the file it replaces. The
// new file takes the old one's place whole: nothing of the staging is left beside it.
TEST(SettingsStoreTest, AccessOfTheWrittenFile)
{
    struct Case {
        const char* name;
        SettingsRoot root;
        bool isPrivate;
        unsigned before; // mode of the file being replaced
    };
    const Case cases[] = {
        {"a private per-user key", SettingsRoot::CurrentUser, true, 0644},
        {"a private machine key", SettingsRoot::LocalMachine, true, 0644},
        {"a plain key keeps its mode", SettingsRoot::CurrentUser, false, 0640},
        {"a plain machine key keeps its mode", SettingsRoot::LocalMachine, false, 0604},
    };
    const QString key = QStringLiteral("\\Software\\Dalvoren\\Access");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = SettingsStore::keyFile(c.root, key);
        QFile::remove(file);
        {
            SettingsStore store(c.root, key, true);
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.before), 0);
            store.setPrivate(c.isPrivate);
            store.writeString(QStringLiteral("APP_DATABASE_PASSWORD"), QStringLiteral("cipher text"));
            store.sync();
            EXPECT_EQ(store.readString(QStringLiteral("APP_DATABASE_PASSWORD")), QStringLiteral("cipher text"));
            if (c.isPrivate) {
                const SettingsStore::Access access = store.privateAccess();
                EXPECT_EQ(modeOf(file), access.mode);
                if (!access.group.isEmpty()) {
                    EXPECT_EQ(groupOf(file), access.group);
                }
                // Only root writing the machine key shares it, and only with the installation group.
                const bool shared = c.root == SettingsRoot::LocalMachine && ::geteuid() == 0 &&
                                    ::getgrnam("kestrova") != nullptr;
                EXPECT_EQ(access.mode, shared ? 0640u : 0600u);
            } else {
                EXPECT_EQ(modeOf(file), c.before);
            }
        }
        SettingsStore reopened(c.root, key, false);
        EXPECT_EQ(reopened.readString(QStringLiteral("APP_DATABASE_PASSWORD")), QStringLiteral("cipher text"));
        const QStringList entries =
            QDir(QFileInfo(file).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_TRUE(entries.contains(QFileInfo(file).fileName()));
        EXPECT_TRUE(entries.filter(QRegularExpression(QStringLiteral("^\\."))).isEmpty()) << "staging left behind";
    }
}

// Writing twice in a row, with values of the same length, reads back the second value: the store
// does not keep a stale copy of the file it replaced.
TEST(SettingsStoreTest, ASecondWriteIsReadBack)
{
    const QString key = QStringLiteral("\\Software\\Dalvoren\\Twice");
    for (const QString& value : {QStringLiteral("first-1"), QStringLiteral("second2"), QStringLiteral("third-3")}) {
        SettingsStore store(SettingsRoot::LocalMachine, key, true);
        store.setPrivate(true);
        store.writeString(QStringLiteral("V"), value);
        store.sync();
        EXPECT_EQ(SettingsStore(SettingsRoot::LocalMachine, key, false).readString(QStringLiteral("V")), value);
    }
    // A removed value reads empty after the write.
    SettingsStore store(SettingsRoot::LocalMachine, key, false);
    store.remove(QStringLiteral("V"));
    store.sync();
    EXPECT_TRUE(SettingsStore(SettingsRoot::LocalMachine, key, false).readString(QStringLiteral("V")).isEmpty());
}
