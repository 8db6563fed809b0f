// The shared folder and the ticket template folder.

#include "common/folders.h"
#include "common/installation.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace common;

namespace {

// Points the common documents folder at a fresh folder for one test.
class CommonDocuments {
public:
    // The constructor saves the current value of MORVENDA_COMMON_DOCUMENTS and points it at path.
    // The destructor writes the saved bytes back, so the override lasts only as long as the
    // object.
    explicit CommonDocuments(const QString& path) : m_saved(qgetenv("MORVENDA_COMMON_DOCUMENTS"))
    {
        qputenv("MORVENDA_COMMON_DOCUMENTS", QFile::encodeName(path));
    }
    ~CommonDocuments() { qputenv("MORVENDA_COMMON_DOCUMENTS", m_saved); }

private:
    QByteArray m_saved;
};

} // namespace

TEST(FoldersTest, SharedFolderIsCreatedLevelByLevelWithOneTrailingSeparator)
{
    struct Case {
        const char* name;
        QString documents;
    };
    // freshFolder gives a new folder under the test root, so none of the levels the call creates
    // exist beforehand.
    const QString base = testsupport::freshFolder(QStringLiteral("shared"));
    const Case cases[] = {
        {"plain", base + QStringLiteral("/docs")},
        {"with trailing separator", base + QStringLiteral("/docs2/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommonDocuments docs(c.documents);
        const QString shared = GetSharedDocumentsFolder();
        // The expected path drops one trailing '/' from the documents path, because the call joins
        // without doubling the separator: ".../docs2/" gives ".../docs2/Dalvoren/Kestrova/".
        QString expected = c.documents;
        if (expected.endsWith(QLatin1Char('/'))) {
            expected.chop(1);
        }
        EXPECT_EQ(shared, expected + QStringLiteral("/Dalvoren/Kestrova/")) << c.name;
        EXPECT_TRUE(QFileInfo(shared).isDir()) << c.name;
        EXPECT_FALSE(shared.contains(QStringLiteral("//"))) << c.name;
    }
}

TEST(FoldersTest, TemplateFolderIsCreatedWithItsParents)
{
    const QString base = testsupport::freshFolder(QStringLiteral("templates"));
    // Neither "a" nor "b" exists under the fresh base, so GetTicketTemplatesFolder must create
    // every parent as well as ticket_templates itself.
    CommonDocuments docs(base + QStringLiteral("/a/b"));
    const QString folder = GetTicketTemplatesFolder();
    EXPECT_EQ(folder, base + QStringLiteral("/a/b/Dalvoren/Kestrova/ticket_templates/"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Asking again finds it and changes nothing.
    EXPECT_EQ(GetTicketTemplatesFolder(), folder);
}

TEST(FoldersTest, DatabaseFolderReplacesSharedFolderOnlyWithTheSwitch)
{
    const QString base = testsupport::freshFolder(QStringLiteral("dbfolder"));
    CommonDocuments docs(base + QStringLiteral("/docs"));
    // Setting databaseFolder alone changes nothing: the shared folder stays the standard one until
    // UseDatabaseFolderAsShared is set.
    installationSettings().databaseFolder = base + QStringLiteral("/own");
    EXPECT_EQ(GetSharedDocumentsFolder(), base + QStringLiteral("/docs/Dalvoren/Kestrova/"));
    UseDatabaseFolderAsShared = true;
    const QString shared = GetSharedDocumentsFolder();
    // The switch and the folder are reset before the checks, so the process-wide state is back to
    // normal whatever the expectations find.
    UseDatabaseFolderAsShared = false;
    installationSettings().databaseFolder.clear();
    EXPECT_EQ(shared, base + QStringLiteral("/own/"));
    EXPECT_TRUE(QFileInfo(shared).isDir());
    // The standard folders were made all the same.
    EXPECT_TRUE(QFileInfo(base + QStringLiteral("/docs/Dalvoren/Kestrova")).isDir());
}

TEST(FoldersTest, TestsNeverUseTheRealHome)
{
    // The test environment roots both the shared folder and the home folder under testRoot, so no
    // test touches a real user's files.
    EXPECT_TRUE(GetSharedDocumentsFolder().startsWith(testsupport::testRoot()));
    EXPECT_TRUE(QDir::homePath().startsWith(testsupport::testRoot()));
}

TEST(FoldersTest, KeyPath)
{
    // The per-user settings file is derived from this backslash path; the installation tests rely
    // on that.
    EXPECT_EQ(GetRegistryKeyPath(), QStringLiteral("\\Software\\Dalvoren\\Kestrova"));
}

namespace {

mode_t modeOf(const QString& path)
{
    // status is zero-initialised and the result of stat is not checked. A path stat cannot read
    // therefore yields 0, which matches none of the expected modes.
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    // The mask 07777 keeps the setuid, setgid and sticky bits along with the permissions, so 02770
    // can be compared whole.
    return status.st_mode & 07777;
}

} // namespace

TEST(FoldersTest, TheStationSharedFolderComesFromTheMachineSettings)
{
    struct Case {
        const char* name;
        QString environment; // null: $MORVENDA_COMMON_DOCUMENTS unset
        QString setting;     // APP_SHARED_FOLDER; empty: not written
        QString expected;
    };
    const QString base = testsupport::freshFolder(QStringLiteral("station"));
    const QString station = base + QStringLiteral("/var-lib-kestrova");
    // XDG_DATA_HOME is the expected root when neither the environment variable nor the machine
    // setting is given.
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // Together the cases fix the order of precedence: the environment variable, then the machine
    // setting, then the per-user data folder.
    const Case cases[] = {
        {"the machine setting names the station's folder", QString(), station, station},
        {"the environment still wins", base + QStringLiteral("/env"), station, base + QStringLiteral("/env")},
        {"without the setting the per-user data folder", QString(), QString(), data},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings are cleared at the start of each case, so a machine setting written by the
        // previous case cannot leak into this one.
        testsupport::clearSettings();
        if (!c.setting.isEmpty()) {
            testsupport::writeMachineSetting(settingname::sharedFolder(), c.setting);
        }
        // A null environment value leaves MORVENDA_COMMON_DOCUMENTS unset for this case, as the
        // field's comment states.
        testsupport::ScopedVariable documents("MORVENDA_COMMON_DOCUMENTS", c.environment);
        EXPECT_EQ(GetSharedDocumentsFolder(), c.expected + QStringLiteral("/Dalvoren/Kestrova/")) << c.name;
        EXPECT_EQ(GetTicketTemplatesFolder(), c.expected + QStringLiteral("/Dalvoren/Kestrova/ticket_templates/"))
            << c.name;
    }
    // The machine setting of the last case is cleared so it does not affect later tests.
    testsupport::clearSettings();
}

TEST(FoldersTest, FoldersMadeInASetgidFolderStayUsableByItsGroup)
{
    struct Case {
        const char* name;
        mode_t stationMode;
        mode_t expected; // of every level the call creates
    };
    const Case cases[] = {
        // As the package creates /var/lib/kestrova: the group's members share what anyone makes there.
        {"setgid station folder", 02770, 02770},
        // A per-user folder keeps the user's own mask.
        {"private folder", 0700, 0700},
    };
    // Under umask 077 the process mask grants no group bits, so any group rights seen come from
    // the folder code itself. The old mask is restored after the loop.
    const mode_t savedMask = ::umask(077);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder name carries the octal mode, e.g. "station-2770", which keeps the two cases
        // apart.
        const QString station = testsupport::freshFolder(QStringLiteral("station-") + QString::number(c.stationMode, 8));
        ASSERT_EQ(::chmod(QFile::encodeName(station).constData(), c.stationMode), 0);
        CommonDocuments docs(station);
        const QString templates = GetTicketTemplatesFolder();
        for (const char* level : {"/Dalvoren", "/Dalvoren/Kestrova", "/Dalvoren/Kestrova/ticket_templates"}) {
            EXPECT_EQ(modeOf(station + QLatin1String(level)), c.expected) << c.name << level;
        }
        // A file written there gets the group's rights as well (the template writer and the
        // database creation call this after writing).
        QFile file(templates + QStringLiteral("made-here.tkt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        shareWithGroup(file.fileName());
        // The file is created under umask 077, so it starts as 0600. shareWithGroup raises it to
        // 0660 in the setgid folder and leaves it at 0600 in the private one.
        EXPECT_EQ(modeOf(file.fileName()), c.stationMode == 02770 ? mode_t(0660) : mode_t(0600)) << c.name;
    }
    ::umask(savedMask);
}
