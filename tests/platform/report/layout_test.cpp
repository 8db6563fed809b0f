// How a prepared page is laid out when objects print larger than designed: views pushed down below a
// grown one, whole text lines only, stretching and shrinking memos, and QR symbols that always print,
// stay on the page and keep modules that scan.

#include "reportfixtures.h"

#include "platform/report/layout/memofit.h"
#include "platform/report/output/exporter.h"
#include "platform/report/output/pagepainter.h"
#include "platform/report/file/templatefile.h"
#include "platform/report/layout/viewlayout.h"
#include "platform/reportdesigner/canvas/designrender.h"
#include "support/readers.h"

#include <QPainter>
#include <QTextLayout>

#include <functional>

#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

namespace {

// ";K01;value 01;K02;value 02..." with entries of about `entryLength` characters.
QString payload(int entries, int entryLength = 40)
{
    // Each entry is ";Knn;" (5 characters) plus a value padded with 'x' to entryLength - 5
    // characters. With the default of 40, payload(2) gives ";K01;value 1 xxx…" of 40 characters,
    // then the K02 entry, 80 in all. Each entry adds exactly two ';', which the prefix test
    // counts.
    QString text;
    for (int i = 1; i <= entries; ++i) {
        const QString value = QStringLiteral("value %1 ").arg(i).leftJustified(entryLength - 5, QLatin1Char('x'));
        text += QStringLiteral(";K%1;%2").arg(i, 2, 10, QLatin1Char('0')).arg(value);
    }
    return text;
}

// Gives "word0 word1 …". The words are distinct, so a printed prefix can be matched against the
// full text.
QString longText(int words)
{
    QStringList list;
    for (int i = 0; i < words; ++i) {
        list << QStringLiteral("word%1").arg(i);
    }
    return list.join(QLatin1Char(' '));
}

// page is 1-based. The defaults (page 0, null item) are what find returns when nothing matched.
struct Drawn {
    int page = 0;
    QRectF rect;
    const PreparedItem* item = nullptr;
};

// Walks the pages, and the items within each page, in order. It returns the occurrence-th item
// with this name, so with occurrence 1 the second band copy's item is found.
Drawn find(const Report& report, const QString& name, int occurrence = 0)
{
    const auto& pages = report.prepared().pages;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        for (const PreparedItem& item : pages[page].items) {
            // A LineItem has no rect, so its box is built from its two end points. Every other
            // item type supplies a rect.
            const auto [itemName, rect] = std::visit(
                [](const auto& it) -> std::pair<QString, QRectF> {
                    using T = std::decay_t<decltype(it)>;
                    if constexpr (std::is_same_v<T, LineItem>) {
                        return {it.name, QRectF(it.from, it.to)};
                    } else {
                        return {it.name, it.rect};
                    }
                },
                item);
            // The post-decrement compares first and only counts down on name matches. With
            // occurrence 1, the first match turns it to 0 and the second match returns.
            if (itemName == name && occurrence-- == 0) {
                return Drawn{int(page) + 1, rect, &item};
            }
        }
    }
    // Records the failure but lets the test go on, so the caller gets the default Drawn.
    ADD_FAILURE() << "nothing drawn for " << name.toStdString();
    return {};
}

bool warnsAbout(const Report& report, const QString& name, const QString& words)
{
    const QStringList warnings = report.warnings();
    return std::any_of(warnings.begin(), warnings.end(), [&](const QString& warning) {
        // A warning belongs to a view only if it starts with that view's name in double quotes;
        // the words may appear anywhere after it.
        return warning.startsWith(QLatin1Char('"') + name + QLatin1Char('"')) && warning.contains(words);
    });
}

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A4 with zero margins, so band positions in the tests are not offset by a designed
        // margin.
        firstPage(m_report)->setPaperName(QStringLiteral("A4"));
        firstPage(m_report)->setMarginsMm(0, 0, 0, 0);
        // Bands stack from the page's top edge whatever their designed top.
        m_band = addBand(m_report, QStringLiteral("Band"), Band::Type::MasterData, 0, 300);
    }

    // Every QR starts as an 84 x 84 box at the lowest error level, which fits the most data into a
    // symbol. Callers change the text, place or level afterwards.
    QrView* addQr(double left, double top, const QString& text)
    {
        auto* qr = m_band->addChild(std::make_unique<QrView>(QStringLiteral("Qr")));
        qr->setGeometry(left, top, 84, 84);
        qr->setErrorLevel(QrView::ErrorLevel::L);
        qr->setText(text);
        return qr;
    }

    Report m_report;
    Band* m_band = nullptr;
};

} // namespace

TEST_F(LayoutTest, ViewsBelowAGrownQrMoveDownByItsGrowthAsTheirSettingSays)
{
    // The QR spans x 10..10+side; "under" lies in that extent, "aside" right of it, "beside" starts
    // above the QR's designed bottom (94).
    const struct {
        const char* name;
        QRectF memo;
        View::ShiftMode mode;
        bool moves;
    } cases[] = {
        {"under, when below", {10, 100, 80, 20}, View::ShiftMode::WhenBelow, true},
        {"aside, when below", {400, 100, 80, 20}, View::ShiftMode::WhenBelow, true},
        {"under, when overlapped", {10, 100, 80, 20}, View::ShiftMode::WhenOverlapped, true},
        {"aside, when overlapped", {400, 100, 80, 20}, View::ShiftMode::WhenOverlapped, false},
        {"under, never", {10, 100, 80, 20}, View::ShiftMode::Never, false},
        {"beside, when below", {400, 60, 80, 20}, View::ShiftMode::WhenBelow, false},
    };
    // Six entries of about 40 characters, about 240 characters in all, are more than an 84-unit
    // symbol holds, so the QR prints larger than designed.
    addQr(10, 10, payload(6));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        MemoView* memo =
            addMemo(m_band, name, QStringLiteral("text"), c.memo.left(), c.memo.top(), c.memo.width(), c.memo.height());
        memo->setShiftMode(c.mode);
        m_report.prepare();
        const Drawn qr = find(m_report, QStringLiteral("Qr"));
        // Growth is measured from the designed bottom edge, 10 + 84 = 94.
        const double growth = qr.rect.bottom() - (10 + 84);
        const Drawn drawn = find(m_report, name);
        // A memo that never moves caps the QR's growth at the memo's top. Every other case needs
        // growth above 20, so a memo at top 100 would really be overlapped (94 + 20 = 114 > 100)
        // and moving it matters.
        if (c.mode == View::ShiftMode::Never && c.memo.left() < qr.rect.right()) {
            // A view that never moves is room the symbol does not take: it grows only up to it.
            EXPECT_LE(qr.rect.bottom(), c.memo.top());
        } else {
            ASSERT_GT(growth, 20);
        }
        // A moved memo lands exactly growth lower. Its left edge never changes, whatever the mode.
        EXPECT_DOUBLE_EQ(drawn.rect.top(), c.memo.top() + (c.moves ? growth : 0));
        EXPECT_DOUBLE_EQ(drawn.rect.left(), c.memo.left());
        // Overlap is only checked where the memo moved or lies far to the right of the QR. A memo
        // left in place inside the QR's extent is bounded by the caps above instead.
        if (c.moves || c.memo.left() > 300) {
            EXPECT_FALSE(drawn.rect.intersects(qr.rect));
        }
        memo->setVisible(false); // out of the next case's way
    }
}

TEST_F(LayoutTest, AGrowingQrKeepsToTheRoomNoOtherViewOfItsBandTakes)
{
    // The QR's box is 10..94 both ways. A view beside it (not pushed by its growth) or one that never
    // moves bounds where it may grow; a view it pushes down does not.
    const struct {
        const char* name;
        QRectF other;
        View::ShiftMode mode;
        int entries;
        bool cut;
        const char* warning;
    } cases[] = {
        {"a logo 5 mm to the right", {94 + 19, 10, 100, 100}, View::ShiftMode::WhenBelow, 6, false, "views beside it"},
        {"a memo to the right, lower down", {110, 80, 200, 20}, View::ShiftMode::WhenBelow, 6, false, "views beside it"},
        {"a memo below that never moves", {10, 120, 300, 20}, View::ShiftMode::Never, 6, false, "views beside it"},
        {"a long text beside a logo", {94 + 19, 10, 100, 100}, View::ShiftMode::WhenBelow, 40, true, "views beside it"},
        {"a memo below that moves down", {10, 120, 300, 20}, View::ShiftMode::WhenBelow, 6, false, nullptr},
    };
    // The text is set per case, so one QR is reused and only its payload changes.
    QrView* qr = addQr(10, 10, QString());
    // A tall band leaves room below, so only the other view, and not the band's foot, can limit
    // the growth.
    m_band->setHeight(400);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = payload(c.entries);
        qr->setText(text);
        // Each case adds its own "Other" and removes it at the end, so earlier cases never
        // constrain later ones.
        MemoView* other = addMemo(m_band, QStringLiteral("Other"), QStringLiteral("x"), c.other.left(), c.other.top(),
                                  c.other.width(), c.other.height());
        other->setShiftMode(c.mode);
        m_report.prepare();
        const Drawn drawnQr = find(m_report, QStringLiteral("Qr"));
        const Drawn drawnOther = find(m_report, QStringLiteral("Other"));
        const auto& item = std::get<QrItem>(*drawnQr.item);
        EXPECT_FALSE(drawnQr.rect.intersects(drawnOther.rect))
            << "QR " << drawnQr.rect.width() << " wide, other at " << drawnOther.rect.left();
        // Only the case with 40 entries beside a logo is expected to cut the payload; six entries
        // fit in the room left.
        EXPECT_EQ(item.encoded.size() < text.size(), c.cut);
        if (c.warning) {
            EXPECT_TRUE(warnsAbout(m_report, QStringLiteral("Qr"), QString::fromLatin1(c.warning)))
                << m_report.warnings().join(QLatin1Char('\n')).toStdString();
        } else {
            EXPECT_TRUE(m_report.warnings().isEmpty()) << m_report.warnings().join(QLatin1Char('\n')).toStdString();
            // With nothing in the way, the symbol is expected to grow well past its designed 84.
            EXPECT_GT(drawnQr.rect.width(), 150); // it grew as it would alone
        }
        // Rendering at 300 dpi and decoding shows that the symbol still scans. The decoded bytes
        // must equal exactly what was encoded, even when the text was cut.
        const testsupport::DecodedQr decoded =
            testsupport::decodeQr(Exporter::renderPage(m_report.prepared().pages[0], 300));
        ASSERT_TRUE(decoded.valid);
        EXPECT_EQ(decoded.bytes, item.encoded.toLatin1());
        // Removing the view, rather than hiding it, leaves the band as it was before the case.
        m_report.removeObject(other);
    }
}

TEST_F(LayoutTest, ASymbolAtItsBandsFootGrowsTheBandSoTheNextBandFollowsIt)
{
    // Dragged to the foot of its band, and a little past it, as hands leave it: what it grows by
    // still pushes the next band down, with the part that reached past the foot.
    const double tops[] = {300 - 84, 300 - 40, 300};
    QrView* qr = addQr(10, 0, payload(6));
    // The next band gets its own row memo. Its position shows whether the first band grew with the
    // symbol.
    Band* next = addBand(m_report, QStringLiteral("Next"), Band::Type::MasterData, 400, 30);
    MemoView* row = addMemo(next, QStringLiteral("Row"), QStringLiteral("first row"), 0, 0, 300, 20);
    for (const double top : tops) {
        SCOPED_TRACE(top);
        qr->setTop(top);
        m_report.prepare();
        const Drawn drawnQr = find(m_report, QStringLiteral("Qr"));
        const Drawn drawnRow = find(m_report, row->name());
        ASSERT_GT(drawnQr.rect.height(), 84);
        // The 1e-6 tolerance absorbs floating-point rounding where the row starts exactly at the
        // QR's bottom.
        EXPECT_GE(drawnRow.rect.top(), drawnQr.rect.bottom() - 1e-6);
    }
}

TEST_F(LayoutTest, GrowthChainsThroughStretchingMemosAndTheBandsAfterFollow)
{
    addQr(10, 10, payload(6));
    // Sixty words in a 200-wide, 20-high memo need many lines. With stretching on, the memo grows
    // instead of cutting.
    MemoView* notes = addMemo(m_band, QStringLiteral("Notes"), longText(60), 10, 100, 200, 20);
    notes->setStretch(true);
    auto* line = m_band->addChild(std::make_unique<LineView>(QStringLiteral("Rule")));
    line->setGeometry(10, 130, 300, 0);
    addMemo(m_band, QStringLiteral("Aside"), QStringLiteral("stays"), 400, 10, 80, 20);
    Band* next = addBand(m_report, QStringLiteral("Next"), Band::Type::MasterData, 400, 30);
    addMemo(next, QStringLiteral("After"), QStringLiteral("after"), 10, 5, 80, 20);
    m_report.prepare();

    // Growths add along the chain. For example, a QR growth of 60 and a Notes growth of 40 put
    // Rule at 130 + 100 = 230, and put After at 300 + 100 + 5 = 405, because the next band starts
    // at the first band's designed height of 300.
    const double qrGrowth = find(m_report, QStringLiteral("Qr")).rect.bottom() - 94;
    const Drawn drawnNotes = find(m_report, QStringLiteral("Notes"));
    EXPECT_DOUBLE_EQ(drawnNotes.rect.top(), 100 + qrGrowth);
    const double notesGrowth = drawnNotes.rect.height() - 20;
    EXPECT_GT(notesGrowth, 30);
    // Every line of a stretched memo prints, inside it.
    const auto& text = std::get<TextItem>(*drawnNotes.item);
    EXPECT_EQ(text.lineCount, text.totalLines);
    for (const QRectF& rect : PagePainter::textLineRects(text)) {
        // The 0.01 margin allows for rounding in line positions at the memo's edges.
        EXPECT_TRUE(drawnNotes.rect.adjusted(-0.01, -0.01, 0.01, 0.01).contains(rect));
    }
    EXPECT_DOUBLE_EQ(find(m_report, QStringLiteral("Rule")).rect.top(), 130 + qrGrowth + notesGrowth);
    // Aside starts above the QR's bottom and to its right, so the growth does not push it.
    EXPECT_DOUBLE_EQ(find(m_report, QStringLiteral("Aside")).rect.top(), 10);
    EXPECT_DOUBLE_EQ(find(m_report, QStringLiteral("After")).rect.top(), 300 + qrGrowth + notesGrowth + 5);
    // A memo that stretched to fit all its text must not be reported as not fitting.
    EXPECT_TRUE(m_report.warnings().filter(QStringLiteral("\"Notes\"")).isEmpty());
}

TEST_F(LayoutTest, ABandThatNoLongerFitsAfterGrowingStartsTheNextPage)
{
    // Two rows print the band twice. After the first copy grows, the second no longer fits on page
    // 1.
    m_band->setRowCount(2);
    m_band->setHeight(500);
    MemoView* notes = addMemo(m_band, QStringLiteral("Notes"), longText(150), 10, 10, 200, 20);
    notes->setStretch(true);
    addMemo(m_band, QStringLiteral("Below"), QStringLiteral("below"), 10, 40, 80, 20);
    m_report.prepare();

    const Drawn first = find(m_report, QStringLiteral("Notes"), 0);
    const Drawn second = find(m_report, QStringLiteral("Notes"), 1);
    ASSERT_GT(first.rect.height(), 150);
    EXPECT_EQ(first.page, 1);
    EXPECT_EQ(second.page, 2);
    // The page the band goes on to starts where printers print, below the blank edge of the sheet.
    EXPECT_DOUBLE_EQ(second.rect.top(), kPrintableMargin + 10);
    // Below sits under Notes in each copy, so it moves down by that copy's growth (height - 20).
    // On page 2 it is also offset by the printable margin.
    EXPECT_DOUBLE_EQ(find(m_report, QStringLiteral("Below"), 0).rect.top(), 40 + first.rect.height() - 20);
    EXPECT_DOUBLE_EQ(find(m_report, QStringLiteral("Below"), 1).rect.top(),
                     kPrintableMargin + 40 + second.rect.height() - 20);
    EXPECT_EQ(find(m_report, QStringLiteral("Below"), 1).page, 2);
}

TEST_F(LayoutTest, AMemoTooSmallForItsTextPrintsWholeLinesFromItsFirst)
{
    const struct {
        const char* name;
        MemoView::VAlign align;
    } cases[] = {{"top", MemoView::VAlign::Top}, {"center", MemoView::VAlign::Center}, {"bottom", MemoView::VAlign::Bottom}};
    // Already at the smallest size a memo shrinks to, so that the text must be cut.
    MemoView* memo = addMemo(m_band, QStringLiteral("Cut"), longText(40), 100, 100, 150, 30);
    // Already at the smallest printed font, so shrinking cannot help and the text has to be cut.
    memo->setFontHeight(-kMinPrintedFontHeight);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        memo->setVAlign(c.align);
        m_report.prepare();
        const Drawn drawn = find(m_report, QStringLiteral("Cut"));
        const auto& text = std::get<TextItem>(*drawn.item);
        // For every vertical alignment, the 30-high memo holds exactly two whole lines out of more
        // than four. Alignment must not produce a half-visible line.
        EXPECT_EQ(text.lineCount, 2);
        EXPECT_GT(text.totalLines, 4);
        const auto lines = PagePainter::textLineRects(text);
        ASSERT_EQ(lines.size(), 2u);
        for (const QRectF& line : lines) {
            EXPECT_TRUE(drawn.rect.contains(line)) << line.top() << " " << line.bottom();
        }
        // The first line printed is the text's first line.
        EXPECT_EQ(text.layout->lineAt(0).textStart(), 0);
        EXPECT_TRUE(warnsAbout(m_report, QStringLiteral("Cut"), QStringLiteral("2 of its")));
        // What prints is the beginning of the text up to the cut, which an ellipsis marks.
        EXPECT_TRUE(text.cut);
        EXPECT_TRUE(text.text.endsWith(QChar(0x2026))) << text.text.toStdString();
        // chopped(1) drops the ellipsis and trimmed drops the space before it. What remains must
        // be the start of the original text.
        EXPECT_TRUE(longText(40).startsWith(text.text.chopped(1).trimmed())) << text.text.toStdString();
        const QTextLine last = text.layout->lineAt(1);
        // The second printed line ends at the end of the kept text, so the ellipsis falls on the
        // last visible line.
        EXPECT_EQ(last.textStart() + last.textLength(), text.text.size());

        // No ink outside the memo: nothing cut through, nothing spilling.
        const QImage page = Exporter::renderPage(m_report.prepared().pages[0], 96);
        // The aligned rect is widened by one pixel for anti-aliased edges. Any pixel darker than
        // gray 200 outside it counts as ink. The test uses the rect's coordinates directly as
        // pixel coordinates of the 96-dpi image.
        const QRect inside = drawn.rect.toAlignedRect().adjusted(-1, -1, 1, 1);
        for (int y = 0; y < page.height(); y += 1) {
            for (int x = 0; x < page.width(); x += 1) {
                if (!inside.contains(x, y) && qGray(page.pixel(x, y)) < 200) {
                    FAIL() << "ink at " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(LayoutTest, ShrinkToFitMakesTheFontSmallerDownToItsMinimumBeforeCutting)
{
    const struct {
        const char* name;
        int words;
        int minimum;
        bool cut;
        // 12 is 60 % of the 20 the memo is designed with. A minimum of 0 means that default
        // applies.
        int expectedSize; // 0: somewhere above the minimum
    } cases[] = {
        {"fits after shrinking", 8, 0, false, 0},
        {"stops at the default minimum of 60 %", 80, 0, true, 12},
        {"stops at its own minimum", 80, 18, true, 18},
    };
    MemoView* memo = addMemo(m_band, QStringLiteral("Shrink"), QString(), 100, 100, 150, 45);
    memo->setFontHeight(-20);
    memo->setShrinkToFit(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        memo->setText(longText(c.words));
        memo->setMinFontHeight(c.minimum);
        m_report.prepare();
        const Drawn drawn = find(m_report, QStringLiteral("Shrink"));
        const auto& text = std::get<TextItem>(*drawn.item);
        // Shrink-to-fit changes only the font. The memo keeps its designed height of 45 whether or
        // not the text is cut.
        EXPECT_DOUBLE_EQ(drawn.rect.height(), 45);
        if (c.expectedSize) {
            EXPECT_EQ(text.font.pixelSize(), c.expectedSize);
        } else {
            EXPECT_LT(text.font.pixelSize(), 20);
            EXPECT_GT(text.font.pixelSize(), 12);
        }
        // The cut flag and the "does not fit" warning must agree: the warning appears only when
        // lines are left out.
        EXPECT_EQ(text.lineCount < text.totalLines, c.cut);
        EXPECT_EQ(warnsAbout(m_report, QStringLiteral("Shrink"), QStringLiteral("does not fit")), c.cut);
        for (const QRectF& line : PagePainter::textLineRects(text)) {
            EXPECT_TRUE(drawn.rect.contains(line));
        }
    }
}

TEST_F(LayoutTest, ATooLongQrTextPrintsItsLongestPrefixOfWholeEntries)
{
    const struct {
        const char* name;
        QPointF at;
        QrView::ErrorLevel level;
    } cases[] = {
        {"too long for the largest symbol", {40, 40}, QrView::ErrorLevel::H},
        {"shrunk to the smallest module near the page corner", {560, 860}, QrView::ErrorLevel::L},
    };
    // 80 entries of 44 characters give 3520 characters. That is too long for even the largest
    // symbol, so a prefix must be chosen.
    const QString text = payload(80, 44);
    QrView* qr = addQr(0, 0, text);
    // A band 1000 high at the top of the page keeps the whole case on one page, whichever corner
    // the symbol is placed at.
    m_band->setHeight(1000);
    m_band->setTop(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qr->setLeft(c.at.x());
        qr->setTop(c.at.y());
        qr->setErrorLevel(c.level);
        m_report.prepare();
        ASSERT_EQ(m_report.prepared().pages.size(), 1u);
        const Drawn drawn = find(m_report, QStringLiteral("Qr"));
        const auto& item = std::get<QrItem>(*drawn.item);
        ASSERT_TRUE(item.symbol.isValid());
        ASSERT_LT(item.encoded.size(), text.size());
        EXPECT_TRUE(text.startsWith(item.encoded));
        // Cut before the ';' that starts a key: whole entries only.
        EXPECT_EQ(text.mid(item.encoded.size(), 2), QStringLiteral(";K"));
        EXPECT_EQ(item.encoded.count(QLatin1Char(';')) % 2, 0);
        EXPECT_TRUE(warnsAbout(m_report, QStringLiteral("Qr"), QStringLiteral("entries")));
        // However far it shrinks to stay on the page, a module is never smaller than 0.25 mm.
        EXPECT_GE(item.moduleSize, 0.25 * kUnitsPerMm - 1e-9);

        const QImage page = Exporter::renderPage(m_report.prepared().pages[0], 300);
        const testsupport::DecodedQr decoded = testsupport::decodeQr(page);
        ASSERT_TRUE(decoded.valid);
        EXPECT_EQ(decoded.bytes, item.encoded.toLatin1());

        // 4.2 mm at 300 dpi is 4.2 / 25.4 * 300 ≈ 49.6, so the outer 49 pixels on each side must
        // stay blank.
        const int clear = int(std::floor(4.2 / 25.4 * 300));
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const bool edge = x < clear || y < clear || x >= page.width() - clear || y >= page.height() - clear;
                if (edge && qGray(page.pixel(x, y)) < 200) {
                    FAIL() << "ink within 4.2 mm of the edge at " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(LayoutTest, TheDesignCanvasDrawsTheSymbolAtThePrintedSize)
{
    // The built-in tickets' QR: 84 x 84, design text "12345678" bound to the payload field.
    QrView* qr = addQr(10, 10, QStringLiteral("12345678"));
    qr->setDataSet(QStringLiteral("frxDBDataset1"));
    qr->setDataField(QStringLiteral("QR"));
    // The canvas bounds must equal the designed 84 x 84, because the design text placed below
    // yields the same box.
    const QRectF bounds = reportdesigner::designBounds(*qr);
    EXPECT_DOUBLE_EQ(bounds.width(), 84);
    EXPECT_DOUBLE_EQ(bounds.height(), 84);
    // An empty QRectF passes no limit on placement. The encoder lambda is the one printing uses.
    const QrPlacement placed = placeQr(*qr, QStringLiteral("12345678"), QPointF(0, 0), QRectF(),
                                       [&](const QString& text) { return encodeQr(*qr, text); });
    // 21 modules is the smallest QR symbol size, which this short text fits into.
    EXPECT_EQ(placed.symbol.size(), 21);
    EXPECT_EQ(placed.rect, bounds);
}

TEST(LayoutSettingsFile, OlderFilesReadWithTheEngineDefaultsAndTheSettingsRoundTrip)
{
    // A version "1.0" file carries none of the layout settings, so each must read as the engine
    // default.
    const QByteArray older = "<MorvendaReport version=\"1.0\"><ReportPage name=\"Page1\">"
                             "<Band name=\"B\" type=\"MasterData\" height=\"100\">"
                             "<Memo name=\"M\" width=\"100\" height=\"20\" text=\"x\"/></Band></ReportPage>"
                             "</MorvendaReport>";
    Report report;
    TemplateFile::load(report, older);
    auto* memo = report.findObject<MemoView>(QStringLiteral("M"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->shiftMode(), View::ShiftMode::WhenBelow);
    EXPECT_FALSE(memo->stretch());
    EXPECT_FALSE(memo->shrinkToFit());
    EXPECT_EQ(memo->minFontHeight(), 0);

    memo->setShiftMode(View::ShiftMode::WhenOverlapped);
    memo->setStretch(true);
    memo->setShrinkToFit(true);
    memo->setMinFontHeight(9);
    const QByteArray saved = TemplateFile::save(report);
    // Saving writes version "1.1" whether or not the file was read as "1.0".
    EXPECT_TRUE(saved.contains("version=\"1.1\""));
    Report reread;
    TemplateFile::load(reread, saved);
    auto* again = reread.findObject<MemoView>(QStringLiteral("M"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->shiftMode(), View::ShiftMode::WhenOverlapped);
    EXPECT_TRUE(again->stretch());
    EXPECT_TRUE(again->shrinkToFit());
    EXPECT_EQ(again->minFontHeight(), 9);
}

// A caption too wide for its memo prints smaller and whole; the design canvas draws it the same,
// also where it shows expressions rather than values (a caption has none).
TEST_F(LayoutTest, ACaptionTooWideForItsMemoPrintsSmallerAndTheCanvasDrawsItSo)
{
    const QString caption = QStringLiteral("الوزن الصافي للحمولة");
    MemoView* memo = addMemo(m_band, QStringLiteral("mmNetWeight"), caption, 100, 100, 105, 24);
    memo->setFontFamily(QStringLiteral("Arial"));
    memo->setFontHeight(-21);
    memo->setFontStyle(MemoView::Bold);
    memo->setHAlign(MemoView::HAlign::Center);
    memo->setVAlign(MemoView::VAlign::Center);
    memo->setDirection(MemoView::Direction::RightToLeft);
    m_report.prepare();
    const Drawn drawn = find(m_report, QStringLiteral("mmNetWeight"));
    const auto& text = std::get<TextItem>(*drawn.item);
    // Shrunk yet not cut: every line of the caption still prints, at a size between the minimum
    // and the designed 21.
    EXPECT_TRUE(text.shrunk);
    EXPECT_FALSE(text.cut);
    EXPECT_EQ(text.text, caption);
    EXPECT_EQ(text.lineCount, text.totalLines);
    EXPECT_LT(text.font.pixelSize(), 21);
    EXPECT_GE(text.font.pixelSize(), kMinPrintedFontHeight);

    // Both images are the memo's own size, 105 x 24 on white, so any difference in glyph size or
    // position shows up as differing pixels.
    const auto picture = [](const std::function<void(QPainter&)>& paint) {
        QImage image(105, 24, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        paint(painter);
        return image;
    };
    const QImage printed = picture([&](QPainter& painter) {
        // Moves the printed item's top-left corner to the image origin, the same frame the canvas
        // paints the view in.
        painter.translate(-drawn.rect.topLeft());
        PagePainter::paintText(painter, text);
    });
    const QImage canvas = picture([&](QPainter& painter) { reportdesigner::paintView(painter, *memo); });
    // The comparison is pixel for pixel: the canvas must shrink the caption exactly as printing
    // did.
    EXPECT_TRUE(printed == canvas);
}
