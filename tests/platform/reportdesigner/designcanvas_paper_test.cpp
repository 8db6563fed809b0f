// A change of paper through the inspector redraws the sheet at once: the rulers read the new
// paper without waiting for a scroll or a zoom, and bands and views now beyond the sheet's edge are
// marked, with a tooltip that says so.

#include "common/textutil.h"
#include "designerfixture.h"

#include "platform/reportdesigner/canvas/outsidemark.h"
#include "platform/reportdesigner/canvas/ruler.h"
#include "platform/reportdesigner/designertexts.h"
#include "platform/reportdesigner/inspector/objectinspector.h"

#include <QGraphicsScene>
#include <QUndoStack>

#include <algorithm>

namespace designertest {

using namespace reportdesigner;

namespace {

// Counts the times a widget paints itself.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

// The greatest number the ruler writes.
double lastLabel(const Ruler& ruler)
{
    double last = -1e9;
    for (const Ruler::Mark& mark : ruler.marks()) {
        if (!mark.label.isEmpty()) {
            last = std::max(last, mark.label.toDouble());
        }
    }
    return last;
}

QStringList markTips(const QGraphicsScene& scene)
{
    QStringList tips;
    for (const QGraphicsItem* item : scene.items(Qt::AscendingOrder)) {
        if (const auto* mark = dynamic_cast<const OutsideMarkItem*>(item)) {
            tips.append(mark->toolTip());
        }
    }
    tips.sort();
    return tips;
}

} // namespace

// The sample band is as wide as A4's printable area (190 mm) and holds the QR code 400 units from
// its left; the memos lie within 60 mm of the left margin.
TEST_F(DesignerTest, APaperChangeRedrawsTheRulersAndMarksWhatLiesBeyondTheSheet)
{
    const struct Case {
        const char* name;
        const char* key;
        QVariant value;
        double rulerTo;      // the greatest number the horizontal ruler writes (mm)
        QStringList outside; // marked as lying beyond the sheet, sorted
    } cases[] = {
        {"Roll 80 mm", "paperName", 6, 70, {QStringLiteral("MasterData1"), QStringLiteral("QRCode1")}},
        {"landscape", "orientation", 1, 280, {}},
        {"a wide left margin", "leftMargin", 60.0, 150, {QStringLiteral("MasterData1")}},
        {"a narrow custom paper", "paperWidth", 150.0, 140, {QStringLiteral("MasterData1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openDesigner();
        // Small enough for the whole width of every paper here to be in view.
        canvas()->setZoom(0.5);
        settle();
        auto* ruler = m_window->findChild<Ruler*>(QStringLiteral("horizontalRuler"));
        ASSERT_NE(ruler, nullptr);
        EXPECT_EQ(lastLabel(*ruler), 200);
        EXPECT_TRUE(canvas()->outsideSheet().isEmpty());
        const double zoom = canvas()->zoom();
        auto* rulerPaints = new PaintCounter(ruler);
        auto* sheetPaints = new PaintCounter(viewport());

        canvas()->clearSelection();
        settle();
        ASSERT_TRUE(m_window->inspector()->setValue(QLatin1StringView(c.key), c.value));
        settle();
        EXPECT_EQ(canvas()->zoom(), zoom);
        EXPECT_GT(rulerPaints->paints, 0) << "the ruler was not drawn again";
        EXPECT_GT(sheetPaints->paints, 0) << "the sheet was not drawn again";
        EXPECT_EQ(lastLabel(*ruler), c.rulerTo);

        QStringList outside = canvas()->outsideSheet();
        outside.sort();
        EXPECT_EQ(outside, c.outside);
        // Each mark says so last, after what the object's own tooltip says (the check's findings).
        const QStringList tips = markTips(*canvas()->scene());
        ASSERT_EQ(tips.size(), c.outside.size());
        for (const QString& name : c.outside) {
            const QString says = texts::outsidePageTip().arg(common::isolated(name));
            EXPECT_EQ(std::count_if(tips.cbegin(), tips.cend(), [&](const QString& tip) { return tip.endsWith(says); }), 1)
                << name.toStdString();
        }
        keepScreenshot(QStringLiteral("paper-") + QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-')));

        // Undone, the sheet is A4 again and nothing is marked.
        rulerPaints->paints = 0;
        m_window->document()->undoStack()->undo();
        settle();
        EXPECT_GT(rulerPaints->paints, 0);
        EXPECT_EQ(lastLabel(*ruler), 200);
        EXPECT_TRUE(canvas()->outsideSheet().isEmpty());
        EXPECT_TRUE(markTips(*canvas()->scene()).isEmpty());
    }
}

// The test of what lies beyond the sheet: strips beyond each edge, none overlapping, flat ones for
// lines, and nothing below a roll, which grows with what prints on it.
TEST(OutsideSheet, PartsBeyondTheSheetEdges)
{
    report::ReportPage a4(QStringLiteral("Page1"));
    a4.setPaperName(QStringLiteral("A4"));
    report::ReportPage roll(QStringLiteral("Page2"));
    roll.applyRollPreset(QStringLiteral("Roll 80 mm"));
    const double w = a4.sheetWidth();
    const double h = a4.sheetHeight();
    const double rollWidth = roll.sheetWidth();
    const struct Case {
        const char* name;
        const report::ReportPage* page;
        QRectF onSheet;
        QList<QRectF> beyond;
    } cases[] = {
        {"inside", &a4, {10, 10, 100, 50}, {}},
        {"touching the edges", &a4, {0, 0, w, h}, {}},
        {"past the right edge", &a4, {w - 50, 10, 100, 20}, {QRectF(w, 10, 50, 20)}},
        {"past the left and top edges", &a4, {-10, -20, 60, 40}, {QRectF(-10, -20, 10, 40), QRectF(0, -20, 50, 20)}},
        {"past the bottom", &a4, {10, h - 5, 30, 10}, {QRectF(10, h, 30, 5)}},
        {"a flat line past the right edge", &a4, {w - 10, 50, 30, 0}, {QRectF(w, 50, 20, 0)}},
        {"a band wider than a roll", &roll, {19, 19, 718, 320}, {QRectF(rollWidth, 19, 737 - rollWidth, 320)}},
        {"below a roll's sheet", &roll, {19, roll.sheetHeight() - 10, 100, 400}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(partsBeyondSheet(c.onSheet, *c.page), c.beyond);
    }
}

} // namespace designertest
