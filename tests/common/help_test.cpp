// The manual the programs open: both languages hold every section the programs link to, every
// picture a page shows is there, and a help context opens its section.

#include "common/help.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <gtest/gtest.h>

using namespace common;

namespace {

QString readPage(const QString& path)
{
    QFile file(path);
    // An unreadable or missing file gives the empty text, which the callers report as no manual.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The values of one attribute over every element of a page.
QStringList attributeValues(const QString& page, const QString& attribute)
{
    // A whitespace character must come before the name and the value must be double-quoted. So `
    // id="top"` matches, but `data-id="x"` does not match for "id", and single-quoted values are
    // never seen.
    const QRegularExpression pattern(QStringLiteral("\\s%1=\"([^\"]*)\"").arg(attribute));
    QStringList values;
    for (auto it = pattern.globalMatch(page); it.hasNext();) {
        values.append(it.next().captured(1));
    }
    return values;
}

// Both manuals are checked in these two languages.
const char* const kLanguages[] = {"en", "ar"};

} // namespace

TEST(HelpTest, EverySectionTheProgramsOpenIsInBothLanguages)
{
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        const QString path = manualFile(QLatin1StringView(language));
        const QString page = readPage(path);
        ASSERT_FALSE(page.isEmpty()) << "no manual at " << path.toStdString();
        const QStringList ids = attributeValues(page, QStringLiteral("id"));
        const QSet<QString> known(ids.begin(), ids.end());
        // Comparing the set's size with the list's size catches duplicate ids: three ids with one
        // repeated give a set of two.
        EXPECT_EQ(known.size(), ids.size()) << "an id is used twice";
        for (const QString& section : helpSections()) {
            EXPECT_TRUE(known.contains(section)) << "no section " << section.toStdString();
        }
        // The page's own links go somewhere too.
        for (const QString& href : attributeValues(page, QStringLiteral("href"))) {
            // A '#' link must name an id on the same page. A link without ':' is taken as a file
            // relative to the page's folder. Links with a scheme, such as http:, are skipped.
            if (href.startsWith(QLatin1Char('#'))) {
                EXPECT_TRUE(known.contains(href.mid(1))) << "a link to the missing " << href.toStdString();
            } else if (!href.contains(QLatin1Char(':'))) {
                EXPECT_TRUE(QFileInfo::exists(QFileInfo(path).dir().filePath(href))) << href.toStdString();
            }
        }
    }
}

TEST(HelpTest, EveryPictureAPageShowsIsInstalledBesideIt)
{
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        const QString path = manualFile(QLatin1StringView(language));
        const QStringList pictures = attributeValues(readPage(path), QStringLiteral("src"));
        // At least seven pictures are required, per the message: the window, its panels and the
        // printed tickets.
        EXPECT_GE(pictures.size(), 7) << "the window, its panels and the printed tickets";
        for (const QString& picture : pictures) {
            const QFileInfo file(QFileInfo(path).dir().filePath(picture));
            EXPECT_TRUE(file.isFile() && file.size() > 0) << "missing picture " << picture.toStdString();
            // Small enough for a package: a screenshot scaled and reduced to a few colours.
            EXPECT_LT(file.size(), 400 * 1024) << picture.toStdString();
        }
    }
}

TEST(HelpTest, TheManualOfALanguageAndTheSectionOfAContext)
{
    EXPECT_EQ(manualFile(QStringLiteral("ar")), helpFolder() + QStringLiteral("/manual/ar/index.html"));
    EXPECT_EQ(manualFile(QStringLiteral("en")), helpFolder() + QStringLiteral("/manual/en/index.html"));
    // A language with no manual of its own, such as "fr", falls back to the English manual.
    EXPECT_EQ(manualFile(QStringLiteral("fr")), manualFile(QStringLiteral("en"))) << "English for the others";

    const struct Case {
        const char* name;
        int context;
        const char* fragment;
    } cases[] = {
        {"no context: the top", hcNone, ""},
        {"a context with a section of its own", hcDatabase, helpsection::kMessagesDatabase},
        {"the manual's own messages", hcManual, helpsection::kMessagesManual},
        {"a context the manual does not know", 42, "context-42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fragment is the context's section, the empty text for hcNone, or "context-" and the
        // number for a context without a section: 42 gives "context-42". The file is always
        // manual.html directly under helpFolder, not a per-language index.html.
        const QUrl url = helpUrl({}, c.context);
        EXPECT_EQ(url.fragment(), QLatin1StringView(c.fragment));
        EXPECT_EQ(url.toLocalFile(), helpFolder() + QStringLiteral("/manual.html"));
        // When helpSection gives a name, it must be one of helpSections(), and the first test
        // checks that both manuals hold every one of those.
        if (!helpSection(c.context).isEmpty()) {
            EXPECT_TRUE(helpSections().contains(helpSection(c.context)));
        }
    }
}
