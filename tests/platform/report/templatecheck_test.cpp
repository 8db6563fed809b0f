// The pre-flight check on small templates: which findings a template gives with its data, and that
// "cut" means what the printed page shows.

#include "reportfixtures.h"

#include "platform/report/layout/memofit.h"
#include "platform/report/check/templatecheck.h"

#include <gtest/gtest.h>

#include <functional>

using namespace report;
using namespace reporttest;

namespace {

// Joins each finding's line() with newlines into one std::string, so a whole list compares in a
// single EXPECT_EQ and prints readably when it fails.
std::string lines(const std::vector<Finding>& findings)
{
    QStringList out;
    for (const Finding& finding : findings) {
        out << finding.line();
    }
    return out.join(QLatin1Char('\n')).toStdString();
}

// Keeps the findings of one kind, in their original order.
std::vector<Finding> ofKind(const std::vector<Finding>& findings, Finding::Kind kind)
{
    std::vector<Finding> out;
    std::copy_if(findings.begin(), findings.end(), std::back_inserter(out),
                 [&](const Finding& finding) { return finding.kind == kind; });
    return out;
}

class TemplateCheckTest : public ::testing::Test {
protected:
    // A4 with 10 mm margins, one data row, and a 400-unit master band 20 units down; each test
    // adds its views to m_band.
    void SetUp() override
    {
        ReportPage* page = firstPage(m_report);
        page->setPaperName(QStringLiteral("A4"));
        page->setMarginsMm(10, 10, 10, 10);
        m_rows.appendRow({{QStringLiteral("Company"), QStringLiteral("شركة")}, {QStringLiteral("TrkPlate"), 12}});
        m_report.setRowSource(QStringLiteral("frxDBDataset1"), &m_rows);
        m_band = addBand(m_report, QStringLiteral("TicketFieldBand"), Band::Type::MasterData, 20, 400,
                         QStringLiteral("frxDBDataset1"));
    }

    // Replaces the single row so the next check sees the new company; TrkPlate stays 12.
    void setCompany(const QString& company)
    {
        m_rows.clear();
        m_rows.appendRow({{QStringLiteral("Company"), company}, {QStringLiteral("TrkPlate"), 12}});
    }

    // A QR view in a fixed 84 by 84 box at level L; the band owns it, and the returned pointer
    // lets a test change the module size between checks.
    QrView* addQr(double moduleSize, const QString& text)
    {
        auto qr = std::make_unique<QrView>(QStringLiteral("TicketBarcode"));
        qr->setGeometry(300, 10, 84, 84);
        qr->setErrorLevel(QrView::ErrorLevel::L);
        qr->setModuleSize(moduleSize);
        qr->setText(text);
        return m_band->addChild(std::move(qr));
    }

    // Declared before m_report, so it is destroyed after the report that holds its address.
    MemoryRowSource m_rows{{QStringLiteral("Company"), QStringLiteral("TrkPlate")}};
    Report m_report;
    Band* m_band = nullptr;
};

} // namespace

// One memo is reused across the cases; each check must report an error whose first finding names
// mmBad, whether the fault is a field, a dataset, a variable, a function or an unclosed bracket.
TEST_F(TemplateCheckTest, UnknownNamesAreErrorsNamingTheObject)
{
    const struct {
        const char* name;
        QString text;
        QString line;
    } cases[] = {
        {"misspelt field", QStringLiteral("[frxDBDataset1.\"Compny\"]"),
         QStringLiteral("error: mmBad: unknown field \"Compny\" in dataset \"frxDBDataset1\"")},
        {"unknown dataset", QStringLiteral("[frxDBDataset9.\"Company\"]"),
         QStringLiteral("error: mmBad: unknown dataset \"frxDBDataset9\"")},
        {"unknown variable", QStringLiteral("[vMissing]"), QStringLiteral("error: mmBad: unknown variable \"vMissing\"")},
        {"unknown function", QStringLiteral("[Frobnicate(1)]"),
         QStringLiteral("error: mmBad: unknown function \"Frobnicate\"")},
        {"unclosed bracket", QStringLiteral("[frxDBDataset1.\"Company\""),
         QStringLiteral("error: mmBad: \"[\" without \"]\" in \"[frxDBDataset1.\"Company\"\"")},
    };
    MemoView* memo = addMemo(m_band, QStringLiteral("mmBad"), QString(), 10, 10, 200, 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        memo->setText(c.text);
        const std::vector<Finding> findings = checkTemplate(m_report);
        ASSERT_FALSE(findings.empty());
        EXPECT_TRUE(hasErrors(findings));
        // Only the first finding is compared; lines(findings) prints the rest when it differs.
        EXPECT_EQ(findings.front().line().toStdString(), c.line.toStdString()) << lines(findings);
        EXPECT_EQ(findings.front().object, QStringLiteral("mmBad"));
    }
}

// A memo with two faults yields two findings, a bound memo's missing field is reported like one in
// an expression, and the detail band gets one finding for its dataset and one for its master, all
// in the order the objects were added.
TEST_F(TemplateCheckTest, EveryFaultOfAMemoShowsAtOnceAndBindingsAndBandsAreChecked)
{
    addMemo(m_band, QStringLiteral("mmTwo"), QStringLiteral("[frxDBDataset1.\"Compny\"] / [vMissing]"), 10, 10);
    MemoView* bound = addMemo(m_band, QStringLiteral("mmBound"), QString(), 10, 40);
    bound->setDataSet(QStringLiteral("frxDBDataset1"));
    bound->setDataField(QStringLiteral("Plate"));
    Band* detail = addBand(m_report, QStringLiteral("DetailData1"), Band::Type::DetailData, 500, 40,
                           QStringLiteral("MultiWeights"));
    detail->setMaster(QStringLiteral("NoSuchBand"));

    const std::vector<Finding> findings = checkTemplate(m_report);
    EXPECT_EQ(lines(findings), std::string("error: mmTwo: unknown field \"Compny\" in dataset \"frxDBDataset1\"\n"
                                              "error: mmTwo: unknown variable \"vMissing\"\n"
                                              "error: mmBound: unknown field \"Plate\" in dataset \"frxDBDataset1\"\n"
                                              "error: DetailData1: unknown dataset \"MultiWeights\"\n"
                                              "error: DetailData1: unknown master band \"NoSuchBand\""));
    for (const Finding& finding : findings) {
        // All five findings are of the UnknownName kind, whatever sort of name is missing.
        EXPECT_EQ(finding.kind, Finding::Kind::UnknownName) << finding.line().toStdString();
    }
}

// One 120 by 20 memo shows the company; each case changes wrapping, stretching, shrinking and the
// company value, and expects the listed kinds in order, cut before shrunk.
TEST_F(TemplateCheckTest, MemosCutOrShrunkByTheDataAreNamed)
{
    const QString longName = QStringLiteral("شركة الخليج العربي للنقل والتجارة والمقاولات العامة المحدودة");
    const struct {
        const char* name;
        bool wordWrap;
        bool stretch;
        bool shrink;
        QString company;
        QStringList kinds; // "cut", "shrunk"
    } cases[] = {
        {"short value fits", true, false, false, QStringLiteral("شركة"), {}},
        // Any memo prints smaller before it loses words; these do not fit even at the smallest size.
        {"long value wraps past the height", true, false, false, longName, {QStringLiteral("cut"), QStringLiteral("shrunk")}},
        {"long value on one line loses its ends", false, false, false, longName,
         {QStringLiteral("cut"), QStringLiteral("shrunk")}},
        {"stretching memo grows instead", true, true, false, longName, {}},
        {"shrinking memo makes its font smaller", true, false, true, QStringLiteral("شركة الخليج العربي للنقل"),
         {QStringLiteral("shrunk")}},
    };
    MemoView* memo = addMemo(m_band, QStringLiteral("frxDBDataset1Company"),
                             QStringLiteral("[frxDBDataset1.\"Company\"]"), 10, 10, 120, 20);
    memo->setFontHeight(-13);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        memo->setWordWrap(c.wordWrap);
        memo->setStretch(c.stretch);
        memo->setShrinkToFit(c.shrink);
        // The row is replaced before each check, so every case reads only its own company.
        setCompany(c.company);
        const std::vector<Finding> findings = checkTemplate(m_report);
        QStringList kinds;
        for (const Finding& finding : findings) {
            EXPECT_EQ(finding.object, QStringLiteral("frxDBDataset1Company")) << finding.line().toStdString();
            if (finding.kind == Finding::Kind::TextCut) {
                kinds << QStringLiteral("cut");
            } else if (finding.kind == Finding::Kind::TextShrunk) {
                kinds << QStringLiteral("shrunk");
            } else {
                ADD_FAILURE() << finding.line().toStdString();
            }
        }
        EXPECT_EQ(kinds.join(QLatin1Char(',')).toStdString(), c.kinds.join(QLatin1Char(',')).toStdString()) << lines(findings);
        // In none of these cases does a cut or shrunk finding count as an error.
        EXPECT_FALSE(hasErrors(findings));

        // The routine the canvas marks cut memos with agrees with the printed page.
        const auto& items = m_report.prepared().pages.at(0).items;
        const auto printed = std::find_if(items.begin(), items.end(),
                                          [](const PreparedItem& item) { return std::holds_alternative<TextItem>(item); });
        ASSERT_NE(printed, items.end());
        // fitMemoText, given the same memo and value, must agree with the check on cut and shrunk
        // and with the printed item on the number of lines.
        const MemoFit fit = fitMemoText(*memo, c.company);
        EXPECT_EQ(fit.isCut(), c.kinds.contains(QStringLiteral("cut")));
        EXPECT_EQ(fit.isShrunk(), c.kinds.contains(QStringLiteral("shrunk")));
        EXPECT_EQ(fit.printedLines, std::get<TextItem>(*printed).lineCount);
    }
}

TEST_F(TemplateCheckTest, CharactersNoFontHasAreNamedPerMemo)
{
    // mmStrange holds U+0378 twice and U+0379 once, yet one finding lists each code point once;
    // the Arabic memo gives no finding.
    addMemo(m_band, QStringLiteral("mmStrange"), QStringLiteral("abc \u0378 \u0645 \u0378 \u0379"), 10, 10, 300, 20);
    addMemo(m_band, QStringLiteral("mmArabic"), QStringLiteral("الوزن الصافي"), 10, 40, 300, 20);
    const std::vector<Finding> findings = checkTemplate(m_report);
    EXPECT_EQ(lines(findings), std::string("warning: mmStrange: no installed font can draw U+0378, U+0379"));
}

TEST_F(TemplateCheckTest, QrModulesTooSmallForTicketPrintersAreWarned)
{
    // The ASCII part is 41 bytes and each of the 60 letters takes two bytes in UTF-8, so the
    // payload is 41 + 120 = 161 bytes.
    const QString payload = QStringLiteral("KV;NO;1024;W1;15200;W2;42800;NW;27600;CO;") + QString(60, QChar(0x0634));
    const struct {
        const char* name;
        double moduleSize;
        bool warned;
    } cases[] = {
        {"two-dot modules at 203 dpi scan", 0.25 * kUnitsPerMm, false},
        {"a millimetre module scans", 4, false},
        {"0.2 mm modules do not", 0.2 * kUnitsPerMm, true},
    };
    // The starting module size of 1 is replaced in each case before the check.
    QrView* qr = addQr(1, payload);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qr->setModuleSize(c.moduleSize);
        const std::vector<Finding> findings = checkTemplate(m_report);
        const std::vector<Finding> density = ofKind(findings, Finding::Kind::QrDensity);
        // Only QrDensity findings are counted; any other findings from the same check are left
        // aside.
        EXPECT_EQ(density.size(), c.warned ? 1U : 0U) << lines(findings);
        // Checking for an empty list keeps front() from being called when the count check above
        // has already failed.
        if (c.warned && !density.empty()) {
            // 0.2 mm is 1.60 dots at 203 dpi; 161 bytes (60 Arabic letters are 120 of them) need version 8.
            EXPECT_EQ(density.front().line().toStdString(),
                      std::string("warning: TicketBarcode: QR modules of 0.20 mm (1.60 dots at 203 dpi, 2.36 dots at "
                                     "300 dpi, 4.72 dots at 600 dpi) are too small for ticket printers, which need at "
                                     "least 0.25 mm and 2 dots; the payload of 161 bytes fills a version 8 symbol "
                                     "that holds 192 at level L (2953 in the largest symbol)"));
        }
    }
}

// capacity gives how many bytes, digits or characters a symbol holds for a version, level and
// mode; version 40 at level L holds 2953 bytes, the same limit the preparer cuts long QR text to.
TEST(QrCapacityTest, MatchesTheSymbolTables)
{
    const struct {
        const char* name;
        QrSymbol::Level level;
        QrSymbol::Mode mode;
        int version;
        int capacity;
    } cases[] = {
        {"version 1 bytes at L", QrSymbol::Level::L, QrSymbol::Mode::Byte, 1, 17},
        {"version 1 digits at H", QrSymbol::Level::H, QrSymbol::Mode::Numeric, 1, 17},
        {"version 10 alphanumeric at M", QrSymbol::Level::M, QrSymbol::Mode::Alphanumeric, 10, 311},
        {"largest symbol bytes at L", QrSymbol::Level::L, QrSymbol::Mode::Byte, 40, 2953},
        {"largest symbol bytes at H", QrSymbol::Level::H, QrSymbol::Mode::Byte, 40, 1273},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QrSymbol::capacity(c.level, c.mode, c.version), c.capacity);
    }
}

TEST_F(TemplateCheckTest, ViewsOffThePrintablePageAndViewsOverEachOtherAreWarned)
{
    // The page has 10 mm margins: a band view at left -30 mm lies 20 mm off the sheet.
    const double mm = kUnitsPerMm;
    // mmA spans 100 to 200 across and 10 to 30 down; views that only touch its edges are not
    // named, and each finding names one earlier view that it overlaps.
    addMemo(m_band, QStringLiteral("mmA"), QStringLiteral("a"), 100, 10, 100, 20);
    // mmOverA covers 150 to 250 across and 20 to 40 down, so it overlaps mmA.
    addMemo(m_band, QStringLiteral("mmOverA"), QStringLiteral("b"), 150, 20, 100, 20);
    addMemo(m_band, QStringLiteral("mmBesideA"), QStringLiteral("c"), 200, 10, 50, 20);  // touches mmA's edge
    addMemo(m_band, QStringLiteral("mmBelowA"), QStringLiteral("d"), 100, 30, 40, 20);   // touches mmA's bottom
    // At -8 mm inside a 10 mm margin, the memo starts 2 mm from the sheet's left edge.
    addMemo(m_band, QStringLiteral("mmNearLeft"), QStringLiteral("e"), -8 * mm, 100, 50, 20);
    // Its left is 200 mm + 20 units from the sheet's left edge and its right 50 units further; A4
    // is 210 mm wide, so 70 units less 10 mm, 8.5 mm, hang over.
    addMemo(m_band, QStringLiteral("mmOffRight"), QStringLiteral("f"), 190 * mm + 20, 130, 50, 20);
    // Lying on mmA's bottom edge is no overlap with mmA, but the line runs through mmOverA, which
    // spans 20 to 40 down.
    auto edge = std::make_unique<LineView>(QStringLiteral("LineUnderA"));
    edge->setGeometry(100, 30, 100, 0); // along mmA's bottom edge
    m_band->addChild(std::move(edge));
    // At 150 across, the line crosses mmA and only touches mmOverA's left edge, so it names mmA
    // alone.
    auto through = std::make_unique<LineView>(QStringLiteral("LineThroughA"));
    through->setGeometry(150, 0, 0, 60); // down through mmA
    m_band->addChild(std::move(through));
    // A box around a memo that lies wholly inside it gives no finding.
    auto box = std::make_unique<RectView>(QStringLiteral("BoxAround"));
    box->setGeometry(90, 200, 200, 60);
    m_band->addChild(std::move(box));
    addMemo(m_band, QStringLiteral("mmInBox"), QStringLiteral("g"), 100, 210, 50, 20);

    const std::vector<Finding> findings = checkTemplate(m_report);
    EXPECT_EQ(lines(findings),
              std::string("warning: mmOverA: lies over \"mmA\" in \"TicketFieldBand\"\n"
                             "warning: mmBesideA: lies over \"mmOverA\" in \"TicketFieldBand\"\n"
                             "warning: mmNearLeft: lies 2.0 mm from the left edge of the page, inside the 4.2 mm "
                             "that printers leave blank\n"
                             "warning: mmOffRight: reaches 8.5 mm beyond the right edge of the page\n"
                             "warning: LineUnderA: lies over \"mmOverA\" in \"TicketFieldBand\"\n"
                             "warning: LineThroughA: lies over \"mmA\" in \"TicketFieldBand\""));
}

TEST_F(TemplateCheckTest, WhatPrintsOverOtherViewsOrIntoTheMarginsIsNamedAsPrinted)
{
    // A4 with 10 mm margins; the data band prints two rows from the top margin down, and a clash on
    // every row is still one finding. Each template is judged by its placement findings.
    const double mm = kUnitsPerMm;
    const QString longText = QStringLiteral("Covered load, check the tarp before leaving the yard; the driver signs "
                                            "for the seal number and the second weighing time");
    using Kind = Finding::Kind;
    const struct {
        const char* name;
        // Each build function gets the report as well as the band, so a case can add views to the
        // page or add bands of its own.
        std::function<void(Report&, Band&)> build;
        std::string lines;
        Kind kind;
    } cases[] = {
        {"a QR symbol grows under a logo placed on the page 5 mm beside its box",
         [&](Report& report, Band& band) {
             // The QR text is long enough for the symbol to print larger than its 84-unit box,
             // which is how it reaches the logo 5 mm to its right.
             QrView* qr = band.addChild(std::make_unique<QrView>(QStringLiteral("TicketBarcode")));
             qr->setGeometry(300, 10, 84, 84);
             qr->setErrorLevel(QrView::ErrorLevel::L);
             qr->setText(QStringLiteral("KV;NO;1024;W1;15200;W2;42800;NW;27600;CO;Northern Aggregates Ltd;"
                                        "PN;YX21 ABC;DV;John Smith"));
             // Straight on the page, so that no rule of the symbol's own band keeps it clear.
             auto logo = std::make_unique<PictureView>(QStringLiteral("Logo"));
             logo->setGeometry(300 + 84 + 5 * mm, 10, 60, 60);
             logo->setImageData(pngBytes(6, 6, Qt::blue));
             firstPage(report)->addChild(std::move(logo));
         },
         "warning: TicketBarcode: prints over \"Logo\" on page 1", Kind::PrintedOverlap},
        {"a stretching memo grows over a memo that does not move",
         [&](Report&, Band& band) {
             // Stretching for the long text, the memo grows past its 20-unit height into mmBelow,
             // 10 units lower, which ShiftMode Never holds in place.
             addMemo(&band, QStringLiteral("mmNotes"), longText, 10, 10, 100, 20)->setStretch(true);
             addMemo(&band, QStringLiteral("mmBelow"), QStringLiteral("below"), 10, 40, 100, 20)
                 ->setShiftMode(View::ShiftMode::Never);
             // mmBeside starts at 120, to the right of the memo's 10 to 110 span, so the growth
             // does not reach it.
             addMemo(&band, QStringLiteral("mmBeside"), QStringLiteral("beside"), 120, 40, 100, 20);
         },
         "warning: mmNotes: prints over \"mmBelow\" on page 1", Kind::PrintedOverlap},
        {"views lying over each other as designed are named once",
         [&](Report&, Band& band) {
             addMemo(&band, QStringLiteral("mmA"), QStringLiteral("a"), 10, 10, 100, 20);
             // These overlap by design, so the finding is of the Overlap kind and appears once
             // even though the band prints twice.
             addMemo(&band, QStringLiteral("mmOverA"), QStringLiteral("b"), 60, 20, 100, 20);
         },
         "warning: mmOverA: lies over \"mmA\" in \"TicketFieldBand\"", Kind::Overlap},
        {"a box around views, with a grown symbol and a stretched memo inside, is no clash",
         [&](Report&, Band& band) {
             // Views wholly inside the box, and the rule along its foot, are expected to give no
             // placement finding even after they grow.
             auto box = std::make_unique<RectView>(QStringLiteral("Box"));
             box->setGeometry(0, 0, 500, 300);
             band.addChild(std::move(box));
             addMemo(&band, QStringLiteral("mmInBox"), longText, 10, 10, 100, 20)->setStretch(true);
             QrView* qr = band.addChild(std::make_unique<QrView>(QStringLiteral("TicketBarcode")));
             qr->setGeometry(300, 10, 30, 30);
             qr->setText(QStringLiteral("KV;NO;1024;W1;15200"));
             auto rule = std::make_unique<LineView>(QStringLiteral("Rule"));
             rule->setGeometry(0, 300, 500, 0); // along the box's foot
             band.addChild(std::move(rule));
         },
         "", Kind::PrintedOverlap},
        {"a memo in the left margin, clear of the sheet's blank edge",
         [&](Report&, Band& band) {
             // -4 mm into a 10 mm margin leaves 6 mm to the sheet's edge, beyond the 4.2 mm blank
             // strip, so the finding is OutsideBody and not NearPageEdge.
             addMemo(&band, QStringLiteral("mmMargin"), QStringLiteral("m"), -4 * mm, 10, 60, 20);
         },
         "warning: mmMargin: prints 4.0 mm into the left margin on page 1", Kind::OutsideBody},
        {"a title's memo hanging out of its band into the page footers",
         [&](Report& report, Band&) {
             Band* title = addBand(report, QStringLiteral("ReportTitle1"), Band::Type::ReportTitle, 0, 40);
             // The memo's 260 mm height runs far past its 40-unit title band.
             addMemo(title, QStringLiteral("mmHanging"), QStringLiteral("h"), 10, 10, 100, 260 * mm);
             Band* footer = addBand(report, QStringLiteral("PageFooter1"), Band::Type::PageFooter, 1000, 20 * mm);
             addMemo(footer, QStringLiteral("mmFooter"), QStringLiteral("page 1"), 400, 5, 100, 20);
         },
         // The footers start 30 mm above the sheet's foot (10 mm margin, 20 mm of footers) and the memo
         // ends 10 mm + 10 units + 260 mm down: 5.6 mm into them.
         "warning: mmHanging: prints 5.6 mm into the page footers on page 1", Kind::OutsideBody},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Report report;
        firstPage(report)->setPaperName(QStringLiteral("A4"));
        firstPage(report)->setMarginsMm(10, 10, 10, 10);
        // Declared inside the loop, the rows and the report are rebuilt for each case.
        MemoryRowSource rows{{QStringLiteral("Company")}};
        rows.appendRow({{QStringLiteral("Company"), QStringLiteral("a")}});
        rows.appendRow({{QStringLiteral("Company"), QStringLiteral("b")}});
        report.setRowSource(QStringLiteral("frxDBDataset1"), &rows);
        Band* band = addBand(report, QStringLiteral("TicketFieldBand"), Band::Type::MasterData, 20, 400,
                             QStringLiteral("frxDBDataset1"));
        c.build(report, *band);
        const std::vector<Finding> all = checkTemplate(report);
        std::vector<Finding> placement;
        // Other kinds, such as text a memo cannot show, are ignored here; only these five kinds
        // count as placement findings.
        for (const Finding& finding : all) {
            if (finding.kind == Kind::Overlap || finding.kind == Kind::PrintedOverlap ||
                finding.kind == Kind::OutsideBody || finding.kind == Kind::OutsidePage ||
                finding.kind == Kind::NearPageEdge) {
                placement.push_back(finding);
                EXPECT_EQ(finding.kind, c.kind) << finding.line().toStdString();
            }
        }
        EXPECT_EQ(lines(placement), c.lines) << lines(all);
    }
}
