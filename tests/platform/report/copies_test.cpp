// Copies in one job: every copy prepared with its own CopyLabel, the labels kept with the template
// only when they differ from the defaults; values the program gives variables for one run.

#include "reportfixtures.h"

#include "platform/report/model/reporterror.h"

#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

namespace {

// The texts of one memo on every prepared page, in page order.
QStringList textsOf(const Report& report, const QString& name)
{
    // Walks every prepared page in order and keeps the text of each TextItem whose name matches;
    // other variant alternatives are skipped by get_if.
    QStringList texts;
    for (const PreparedPage& page : report.prepared().pages) {
        for (const PreparedItem& item : page.items) {
            if (const auto* text = std::get_if<TextItem>(&item); text && text->name == name) {
                QString shown = text->text;
                // The prepared text may carry the Unicode isolate marks U+2068 and U+2069;
                // removing them lets the comparisons see only the visible characters.
                shown.remove(QChar(0x2068));
                shown.remove(QChar(0x2069));
                texts << shown;
            }
        }
    }
    return texts;
}

// One band on a two-page-long layout would hide the per-copy numbering: a title band is enough.
void buildLabelled(Report& report)
{
    Band* band = addBand(report, QStringLiteral("Title"), Band::Type::ReportTitle, 0, 40);
    // With Who declared but empty, the label ends in a space, for example the one copy of the
    // first case gives the default first label followed by " 1/1 ".
    addMemo(band, QStringLiteral("Label"), QStringLiteral("[CopyLabel] [Page#]/[TotalPages#] [Who]"));
}

} // namespace

TEST(ReportCopies, EachCopyHasItsLabelAndItsOwnPageNumbers)
{
    struct Case {
        const char* name;
        QString first;
        QString next;
        int copies;
        QStringList expected;
    };
    const QString original = QString::fromUtf8("الأصل");
    const Case cases[] = {
        {"one copy", {}, {}, 1, {original + QStringLiteral(" 1/1 ")}},
        {"three copies",
         {},
         {},
         3,
         {original + QStringLiteral(" 1/1 "), QString::fromUtf8("نسخة 2 1/1 "), QString::fromUtf8("نسخة 3 1/1 ")}},
        {"labels of the template", QStringLiteral("Customer"), QStringLiteral("Copy %1 of the weighbridge"), 2,
         {QStringLiteral("Customer 1/1 "), QStringLiteral("Copy 2 of the weighbridge 1/1 ")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Report report;
        buildLabelled(report);
        report.variables().add({}, QStringLiteral("Who"));
        if (!c.first.isEmpty()) {
            report.settings().firstCopyLabel = c.first;
            report.settings().nextCopyLabel = c.next;
        }
        // Copies are prepared one after another into the prepared pages, so textsOf returns one
        // label per copy in copy order.
        report.prepare(c.copies);
        EXPECT_EQ(report.preparedCopies(), c.copies);
        EXPECT_EQ(textsOf(report, QStringLiteral("Label")), c.expected);
        // Once the copies are made, a plain preparation prints the first copy's label again.
        report.prepare();
        EXPECT_EQ(textsOf(report, QStringLiteral("Label")), c.expected.mid(0, 1));
    }
}

TEST(ReportCopies, RunValuesComeBeforeDeclaredVariablesAndAreNeverSaved)
{
    Report report;
    buildLabelled(report);
    report.variables().add({}, QStringLiteral("Who"), QStringLiteral("'declared'"));
    // The run value is set under "who" yet fills [Who], so the lookup ignores case. It is plain
    // text, unlike the declared value "'declared'", which is an expression that yields declared.
    report.setRunValue(QStringLiteral("who"), QStringLiteral("it's given"));
    report.prepare(2);
    const QString original = QString::fromUtf8("الأصل");
    EXPECT_EQ(textsOf(report, QStringLiteral("Label")),
              QStringList({original + QStringLiteral(" 1/1 it's given"), QString::fromUtf8("نسخة 2 1/1 it's given")}));
    const QByteArray saved = report.saveToData();
    // Neither run values nor the copy-label variable end up in the saved template.
    EXPECT_FALSE(saved.contains("given")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("CopyLabel\"")) << saved.toStdString();

    // A label given for the run is every copy's; once taken back, the copies are numbered again.
    for (const QString& given : {QString(), QString::fromUtf8("نسخة مكررة")}) {
        // An empty run value still counts as given: all three copies then read " 1/1 it's given"
        // with no label, rather than falling back to the numbered labels.
        report.setRunValue(Report::copyLabelVariable(), given);
        report.prepare(3);
        EXPECT_EQ(textsOf(report, QStringLiteral("Label")), QStringList(3, given + QStringLiteral(" 1/1 it's given")));
    }
    report.clearRunValue(Report::copyLabelVariable());
    report.prepare(2);
    EXPECT_EQ(textsOf(report, QStringLiteral("Label")),
              QStringList({original + QStringLiteral(" 1/1 it's given"), QString::fromUtf8("نسخة 2 1/1 it's given")}));

    // Clearing Who's run value brings back the declared value.
    report.clearRunValue(QStringLiteral("Who"));
    report.prepare();
    EXPECT_EQ(textsOf(report, QStringLiteral("Label")), QStringList({original + QStringLiteral(" 1/1 declared")}));
    // The copy count must lie between 1 and Report::kMaxCopies; 0 and one past the limit both
    // throw.
    EXPECT_THROW(report.prepare(0), ReportError);
    EXPECT_THROW(report.prepare(Report::kMaxCopies + 1), ReportError);
}

TEST(ReportCopies, LabelsAreStoredOnlyWhenNotDefaultAndNeedTheNewerMinorVersion)
{
    struct Case {
        const char* name;
        QString first;
        QString next;
        const char* version;
        bool stored;
    };
    // Only settings equal to both defaults save as version 1.1 with no CopyLabel attribute. Any
    // other value, including an empty first label, writes the attributes and version 1.3.
    const Case cases[] = {
        {"defaults", ReportSettings::defaultFirstCopyLabel(), ReportSettings::defaultNextCopyLabel(), "1.1", false},
        {"own first label", QStringLiteral("Original"), ReportSettings::defaultNextCopyLabel(), "1.3", true},
        {"no first label", QString(), ReportSettings::defaultNextCopyLabel(), "1.3", true},
        {"own pattern", ReportSettings::defaultFirstCopyLabel(), QStringLiteral("Copy %1"), "1.3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Report report;
        buildLabelled(report);
        report.settings().firstCopyLabel = c.first;
        report.settings().nextCopyLabel = c.next;
        const QByteArray saved = report.saveToData();
        EXPECT_TRUE(saved.contains(QByteArray("version=\"") + c.version + '"')) << saved.left(120).toStdString();
        EXPECT_EQ(saved.contains("CopyLabel="), c.stored) << saved.toStdString();

        Report reopened;
        reopened.loadFromData(saved);
        EXPECT_EQ(reopened.settings().firstCopyLabel, c.first);
        EXPECT_EQ(reopened.settings().nextCopyLabel, c.next);
        // Saving the reopened report must give the same bytes, so loading and saving lose nothing
        // and add nothing.
        EXPECT_EQ(reopened.saveToData(), saved);
    }
}
