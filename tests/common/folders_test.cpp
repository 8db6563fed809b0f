// The shared folder and the ticket template folder.

#include "common/folders.h"
#include "common/installation.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace common;

namespace {

// Points the common documents folder at a fresh folder for one test.
class CommonDocuments {
public:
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
    const QString base = testsupport::freshFolder(QStringLiteral("shared"));
    const Case cases[] = {
        {"plain", base + QStringLiteral("/docs")},
        {"with trailing separator", base + QStringLiteral("/docs2/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommonDocuments docs(c.documents);
        const QString shared = GetSharedDocumentsFolder();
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
    installationSettings().databaseFolder = base + QStringLiteral("/own");
    EXPECT_EQ(GetSharedDocumentsFolder(), base + QStringLiteral("/docs/Dalvoren/Kestrova/"));
    UseDatabaseFolderAsShared = true;
    const QString shared = GetSharedDocumentsFolder();
    UseDatabaseFolderAsShared = false;
    installationSettings().databaseFolder.clear();
    EXPECT_EQ(shared, base + QStringLiteral("/own/"));
    EXPECT_TRUE(QFileInfo(shared).isDir());
    // The standard folders were made all the same.
    EXPECT_TRUE(QFileInfo(base + QStringLiteral("/docs/Dalvoren/Kestrova")).isDir());
}

TEST(FoldersTest, TestsNeverUseTheRealHome)
{
    EXPECT_TRUE(GetSharedDocumentsFolder().startsWith(testsupport::testRoot()));
    EXPECT_TRUE(QDir::homePath().startsWith(testsupport::testRoot()));
}

TEST(FoldersTest, KeyPath)
{
    EXPECT_EQ(GetRegistryKeyPath(), QStringLiteral("\\Software\\Dalvoren\\Kestrova"));
}
