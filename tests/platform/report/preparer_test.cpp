// Preparation: which bands print how often, where, on which page, and with what text.

#include "reportfixtures.h"

#include "platform/report/model/reporterror.h"

#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

namespace {

// One text item as the tests read it back: its page counted from 1, its text without direction
// isolates, and its rectangle on the prepared page.
struct Printed {
    int page;
    QString text;
    QRectF rect;
};

// The characters a reader sees: inserted values come wrapped in invisible direction isolates.
QString visible(QString text)
{
    // remove drops every occurrence, so a text with several inserted values loses all of their
    // marks, and a text without marks comes back unchanged.
    text.remove(QChar(0x2068));
    text.remove(QChar(0x2069));
    return text;
}

// Walks the pages in order and each page's items in order, keeping only the TextItem alternatives
// of the variant, so QR and other items are skipped; the result is in print order, which the tests
// compare against.
std::vector<Printed> texts(const Report& report)
{
    std::vector<Printed> result;
    for (std::size_t page = 0; page < report.prepared().pages.size(); ++page) {
        for (const PreparedItem& item : report.prepared().pages[page].items) {
            if (const auto* text = std::get_if<TextItem>(&item)) {
                result.push_back({int(page) + 1, visible(text->text), text->rect});
            }
        }
    }
    return result;
}

QStringList textList(const Report& report)
{
    QStringList result;
    for (const Printed& printed : texts(report)) {
        result << printed.text;
    }
    return result;
}

// A one-field row source with one row per value, in the given order; for example {1, 2, 3} gives
// three rows whose field holds 1, 2 and 3.
MemoryRowSource rows(const QString& field, const QVariantList& values)
{
    MemoryRowSource source({field});
    for (const QVariant& value : values) {
        source.appendRow({{field, value}});
    }
    return source;
}

// Each test adds its own bands to m_report and calls prepare itself; SetUp has already run by
// then, so every band is laid out on a page with no margins.
class PrepareTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReportPage* page = firstPage(m_report);
        // With zero margins a band's prepared top is the sum of the heights printed above it, and
        // the expected coordinates below add up that way: a memo 5 units into a band that follows
        // a 10-unit title lands at 15.
        page->setMarginsMm(0, 0, 0, 0);
    }
    Report m_report;
};

} // namespace

// Bands print by type, not by their design top: the title (top 0) opens, the summary (top 500)
// closes, and every detail row follows its master row.
TEST_F(PrepareTest, MasterRowsThenTheirDetailRows)
{
    MemoryRowSource masters = rows(QStringLiteral("Name"), {QStringLiteral("M1"), QStringLiteral("M2")});
    MemoryRowSource details =
        rows(QStringLiteral("Name"), {QStringLiteral("d1"), QStringLiteral("d2"), QStringLiteral("d3")});
    m_report.setRowSource(QStringLiteral("frxDBDataset1"), &masters);
    m_report.setRowSource(QStringLiteral("MultiWeights"), &details);

    Band* master = addBand(m_report, QStringLiteral("TicketFieldBand"), Band::Type::MasterData, 18.89765, 30,
                           QStringLiteral("frxDBDataset1"));
    addMemo(master, QStringLiteral("mmMaster"), QStringLiteral("[frxDBDataset1.\"Name\"]"), 10, 5);
    Band* detail = addBand(m_report, QStringLiteral("DetailData1"), Band::Type::DetailData, 100, 20,
                           QStringLiteral("MultiWeights"));
    addMemo(detail, QStringLiteral("mmDetail"), QStringLiteral("[MultiWeights.\"Name\"] #[Line#]"), 600, 2);
    Band* title = addBand(m_report, QStringLiteral("Title"), Band::Type::ReportTitle, 0, 10);
    addMemo(title, QStringLiteral("mmTitle"), QStringLiteral("title"));
    Band* summary = addBand(m_report, QStringLiteral("Summary"), Band::Type::ReportSummary, 500, 10);
    addMemo(summary, QStringLiteral("mmSummary"), QStringLiteral("summary"));

    m_report.prepare();
    // Line# counts the detail rows under the current master row, so it starts again at 1 under M2.
    EXPECT_EQ(textList(m_report), (QStringList{QStringLiteral("title"), QStringLiteral("M1"), QStringLiteral("d1 #1"),
                                               QStringLiteral("d2 #2"), QStringLiteral("d3 #3"), QStringLiteral("M2"),
                                               QStringLiteral("d1 #1"), QStringLiteral("d2 #2"),
                                               QStringLiteral("d3 #3"), QStringLiteral("summary")}));
    const std::vector<Printed> printed = texts(m_report);
    EXPECT_DOUBLE_EQ(printed[1].rect.top(), 10 + 5);      // below the title, at its offset in the band
    EXPECT_DOUBLE_EQ(printed[2].rect.top(), 10 + 30 + 2); // the detail band follows its master row
    EXPECT_DOUBLE_EQ(printed[2].rect.left(), 600);
    // M2's row starts after the 10-unit title, M1's 30-unit row and its three 20-unit detail rows,
    // 100 units down, and its memo sits 5 units lower.
    EXPECT_DOUBLE_EQ(printed[5].rect.top(), 10 + 30 + 60 + 5);
    // The whole run is 10 + 2 * (30 + 60) + 10 = 200 units, well within one page.
    EXPECT_EQ(m_report.prepared().pages.size(), 1u);
}

// With two columns, one row of the band holds two data rows side by side; five values fill two
// full rows and a third row with only its left column used.
TEST_F(PrepareTest, MultiColumnBandsFillRowsAcross)
{
    MemoryRowSource pictures = rows(QStringLiteral("N"), {1, 2, 3, 4, 5});
    m_report.setRowSource(QStringLiteral("frxDBDataset2"), &pictures);
    Band* band = addBand(m_report, QStringLiteral("SnapshotsBand"), Band::Type::MasterData, 0, 100,
                         QStringLiteral("frxDBDataset2"));
    band->setColumns(2);
    band->setColumnWidth(264.56693);
    band->setColumnGap(75.59055);
    addMemo(band, QStringLiteral("mmN"), QStringLiteral("[frxDBDataset2.\"N\"]"), 6, 11);
    Band* after = addBand(m_report, QStringLiteral("After"), Band::Type::ReportSummary, 200, 10);
    addMemo(after, QStringLiteral("mmAfter"), QStringLiteral("after"));

    m_report.prepare();
    const std::vector<Printed> printed = texts(m_report);
    ASSERT_EQ(printed.size(), 6u);
    // The second column starts one column width plus one gap to the right of the first, and the
    // memo keeps its 6-unit offset inside it.
    const double second = 6 + 264.56693 + 75.59055;
    // Rows are 100 units apart (11, 111, 211), and the summary follows the third row at 0 + 3 *
    // 100 = 300 even though that row is only half filled.
    const double expected[][2] = {{6, 11}, {second, 11}, {6, 111}, {second, 111}, {6, 211}, {0, 300}};
    for (std::size_t i = 0; i < printed.size(); ++i) {
        EXPECT_NEAR(printed[i].rect.left(), expected[i][0], 1e-9) << i;
        EXPECT_NEAR(printed[i].rect.top(), expected[i][1], 1e-9) << i;
    }
}

// Ten 300-unit rows: 1122.5 - 40 - 30 = 1052.5 units hold three rows but not four, so the pages
// carry 3, 3, 3 and 1 rows.
TEST_F(PrepareTest, BreaksPagesWithHeadersFootersAndPageNumbers)
{
    QVariantList values;
    for (int i = 1; i <= 10; ++i) {
        values << i;
    }
    MemoryRowSource data = rows(QStringLiteral("N"), values);
    m_report.setRowSource(QStringLiteral("frxDBDataset1"), &data);
    Band* header = addBand(m_report, QStringLiteral("Header"), Band::Type::PageHeader, 0, 40);
    addMemo(header, QStringLiteral("mmHeader"), QStringLiteral("header"));
    Band* footer = addBand(m_report, QStringLiteral("Footer"), Band::Type::PageFooter, 2000, 30);
    // The expectations need page 1 to read 4 for TotalPages#, the count of all pages and not only
    // of those made so far.
    addMemo(footer, QStringLiteral("mmFooter"), QStringLiteral("Page [Page#] of [TotalPages#]"));
    Band* band =
        addBand(m_report, QStringLiteral("Rows"), Band::Type::MasterData, 100, 300, QStringLiteral("frxDBDataset1"));
    addMemo(band, QStringLiteral("mmRow"), QStringLiteral("row [frxDBDataset1.\"N\"]"));

    m_report.prepare();
    // A4 is 1122.5 units high: after a 40-unit header and before a 30-unit footer, three 300-unit rows fit.
    ASSERT_EQ(m_report.prepared().pages.size(), 4u);
    const std::vector<Printed> printed = texts(m_report);
    QMap<int, QStringList> byPage;
    for (const Printed& p : printed) {
        byPage[p.page] << p.text;
    }
    EXPECT_EQ(byPage[1], (QStringList{QStringLiteral("header"), QStringLiteral("row 1"), QStringLiteral("row 2"),
                                      QStringLiteral("row 3"), QStringLiteral("Page 1 of 4")}));
    EXPECT_EQ(byPage[4],
              (QStringList{QStringLiteral("header"), QStringLiteral("row 10"), QStringLiteral("Page 4 of 4")}));
    for (const Printed& p : printed) {
        if (p.text.startsWith(QStringLiteral("Page"))) {
            // The footer's design top of 2000 plays no part: with zero margins its 30-unit band is
            // expected flush with the foot of the sheet.
            EXPECT_NEAR(p.rect.top(), firstPage(m_report)->sheetHeight() - 30, 1e-9);
        }
        EXPECT_LE(p.rect.bottom(), firstPage(m_report)->sheetHeight() + 1e-9);
    }
}

// One ticket row with a null NOTES field, a declared variable given an expression, and two
// preparations of the same report.
TEST_F(PrepareTest, VariablesNullFieldsAndRepeatedPreparation)
{
    MemoryRowSource ticket({QStringLiteral("TrkPlate"), QStringLiteral("NOTES")});
    ticket.appendRow({{QStringLiteral("TrkPlate"), QStringLiteral("ABC 123")}, {QStringLiteral("NOTES"), QVariant()}});
    m_report.setRowSource(QStringLiteral("frxDBDataset1"), &ticket);
    // The first argument is the category and the second the variable's name; the memo refers to
    // the name alone.
    m_report.variables().add(QStringLiteral(" New Category1"), QStringLiteral("vOwnerName"));
    Band* band = addBand(m_report, QStringLiteral("TicketFieldBand"), Band::Type::MasterData, 0, 100,
                         QStringLiteral("frxDBDataset1"));
    addMemo(band, QStringLiteral("mmOwnerName"), QStringLiteral("[vOwnerName]"));
    MemoView* notes = addMemo(band, QStringLiteral("frxDBDataset1NOTES"), QString(), 0, 30);
    notes->setDataSet(QStringLiteral("frxDBDataset1"));
    notes->setDataField(QStringLiteral("NOTES"));
    addMemo(band, QStringLiteral("mmPlate"), QStringLiteral("[frxDBDataset1.\"TrkPlate\"]"), 0, 60);

    // The value is an expression, a quoted string in which a doubled quote stands for one quote,
    // so it prints as O'Brien & Sons.
    m_report.setVariable(QStringLiteral("vOwnerName"), QStringLiteral("'O''Brien & Sons'"));
    m_report.prepare();
    // Only two strings come back: the memo bound to the null NOTES value yields no text item at
    // all.
    EXPECT_EQ(textList(m_report), (QStringList{QStringLiteral("O'Brien & Sons"), QStringLiteral("ABC 123")}));

    // A second preparation replaces the first result.
    ticket.clear();
    // The row source was passed by address, so replacing its rows here changes what the next
    // prepare reads.
    ticket.appendRow(
        {{QStringLiteral("TrkPlate"), QStringLiteral("XYZ 9")}, {QStringLiteral("NOTES"), QStringLiteral("dry")}});
    m_report.setVariable(QStringLiteral("vOwnerName"), QStringLiteral("'عبد الله'"));
    m_report.prepare();
    // The NOTES memo now prints between the other two, in the order the memos sit in the band.
    EXPECT_EQ(textList(m_report),
              (QStringList{QStringLiteral("عبد الله"), QStringLiteral("dry"), QStringLiteral("XYZ 9")}));
    // Still one page: the second result replaced the first rather than adding to it.
    EXPECT_EQ(m_report.prepared().pages.size(), 1u);
}

// The dataset has a field list but no rows, so no memo is ever filled, and preparation is still
// expected to reject each unknown name.
TEST_F(PrepareTest, UnknownNamesFailAtPreparationEvenWithoutRows)
{
    MemoryRowSource empty({QStringLiteral("TrkPlate")});
    m_report.setRowSource(QStringLiteral("frxDBDataset1"), &empty);
    Band* band = addBand(m_report, QStringLiteral("TicketFieldBand"), Band::Type::MasterData, 0, 100,
                         QStringLiteral("frxDBDataset1"));
    MemoView* memo = addMemo(band, QStringLiteral("mmBad"), QStringLiteral("[frxDBDataset1.\"TrkPlat\"]"));

    const struct {
        const char* name;
        QString text;
        QString message;
    } cases[] = {
        {"misspelt field", QStringLiteral("[frxDBDataset1.\"TrkPlat\"]"),
         QStringLiteral("\"mmBad\": unknown field \"TrkPlat\" in dataset \"frxDBDataset1\"")},
        {"unknown variable", QStringLiteral("[vMissing]"), QStringLiteral("\"mmBad\": unknown variable \"vMissing\"")},
        {"unknown function", QStringLiteral("[Frobnicate(1)]"), QStringLiteral("\"mmBad\": unknown function \"Frobnicate\"")},
    };
    // One memo is reused: each case replaces its text and prepares again, and a prepare that
    // returns instead of throwing counts as a failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        memo->setText(c.text);
        try {
            m_report.prepare();
            ADD_FAILURE() << c.text.toStdString();
        } catch (const ReportError& error) {
            // contains rather than equality, so the message may carry more text around the
            // expected part.
            EXPECT_TRUE(error.message().contains(c.message)) << error.message().toStdString();
        }
        EXPECT_FALSE(m_report.isPrepared());
    }
    memo->setText(QString());
    // MultiWeights has no row source registered on this report, so the band's dataset is itself
    // unknown.
    band->setDataSet(QStringLiteral("MultiWeights"));
    EXPECT_THROW(m_report.prepare(), ReportError);
}

// One memo with a character no font draws and one QR view whose text is longer than the largest
// symbol at level L; both only warn, and preparation still succeeds.
TEST_F(PrepareTest, ReportsWhatThePrintCannotShow)
{
    Band* band = addBand(m_report, QStringLiteral("Band1"), Band::Type::MasterData, 0, 200);
    addMemo(band, QStringLiteral("mmStrange"), QStringLiteral("abc \u0378 \u0645"));
    auto qr = std::make_unique<QrView>(QStringLiteral("TicketBarcode"));
    qr->setGeometry(10, 50, 84, 84);
    qr->setErrorLevel(QrView::ErrorLevel::L);
    // 3000 one-byte characters against the 2953 bytes that the largest symbol holds at level L, as
    // QrCapacityTest checks.
    qr->setText(QString(3000, QLatin1Char('x')));
    band->addChild(std::move(qr));

    m_report.prepare();
    const QStringList warnings = m_report.warnings();
    ASSERT_EQ(warnings.size(), 2) << warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(warnings.contains(QStringLiteral("\"mmStrange\": no installed font can draw U+0378")))
        << warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(warnings.last().startsWith(
        QStringLiteral("\"TicketBarcode\": the text (3000 bytes) is too long for a QR symbol at level L")))
        << warnings.last().toStdString();
    // A text too long for any symbol prints as much of itself as fits, never an empty frame.
    bool found = false;
    for (const PreparedItem& item : m_report.prepared().pages[0].items) {
        if (const auto* symbol = std::get_if<QrItem>(&item)) {
            found = true;
            EXPECT_TRUE(symbol->symbol.isValid());
            // Moved in from the sheet edge to where printers print.
            EXPECT_DOUBLE_EQ(symbol->rect.left(), 4.2 * 96 / 25.4);
            EXPECT_DOUBLE_EQ(symbol->rect.top(), 50);
            // 2953 of the 3000 characters, the byte capacity of the largest symbol at level L.
            EXPECT_EQ(symbol->encoded, QString(2953, QLatin1Char('x')));
        }
    }
    EXPECT_TRUE(found);
}

// The band has no dataset, so setRowCount alone makes it print 100000 times.
TEST_F(PrepareTest, AHostileTemplateCannotGrowTheResultWithoutBound)
{
    Band* band = addBand(m_report, QStringLiteral("Band1"), Band::Type::MasterData, 0, 2000);
    band->setRowCount(100000); // each row taller than the page: one page per row
    addMemo(band, QStringLiteral("mmRow"), QStringLiteral("[Line#]"));
    try {
        m_report.prepare();
        ADD_FAILURE() << "prepared";
    } catch (const ReportError& error) {
        // 100000 rows of 2000 units each would need 100000 pages; the message names the 20000-page
        // cap.
        EXPECT_EQ(error.message(), QStringLiteral("The report would have more than 20000 pages."));
    }
    EXPECT_FALSE(m_report.isPrepared());
}
