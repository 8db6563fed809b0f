// The canvas tools for laying out a real ticket: the values view with sample data and its cut marks,
// horizontal mirrors with undo, guides while dragging, rulers counting from the right edge and the
// user's unit in inspector and rulers, kept for the next designer; text edited in the memo's direction.

#include "common/textutil.h"
#include "designerfixture.h"

#include "platform/report/model/memoryrowsource.h"
#include "platform/report/model/qrview.h"
#include "platform/report/layout/viewlayout.h"
#include "platform/reportdesigner/canvas/canvasitems.h"
#include "platform/reportdesigner/lengthunit.h"
#include "platform/reportdesigner/inspector/objectinspector.h"
#include "platform/reportdesigner/canvas/ruler.h"
#include "platform/reportdesigner/canvas/samplevalues.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <optional>
#include <stdexcept>

namespace designertest {

using namespace reportdesigner;
using report::MemoView;

namespace {

// The longest plate the weighbridge stores (50 characters) and a driver's name.
const QString kPlate = QStringLiteral("أ ب ج ١٢٣٤ لوحة سيارة نقل ثقيل مسجلة في الرياض ٥٦");
const QString kDriver = QStringLiteral("عبد الرحمن");

QString isolated(const QString& value)
{
    return QChar(0x2068) + value + QChar(0x2069);
}

// The host's side: one ticket record, or a failure for a weighing that is not stored.
class FakeSampleData final : public SampleDataProvider {
public:
    SampleRows rows(CanvasContent content, int ticketNumber) override
    {
        asked.append(content);
        if (content == CanvasContent::ChosenSample && ticketNumber != 7) {
            throw std::runtime_error("There is no weighing with the ticket number 99.");
        }
        auto source = std::make_shared<report::MemoryRowSource>(
            QStringList{QStringLiteral("TrkPlate"), QStringLiteral("Driver")});
        source->appendRow({{QStringLiteral("TrkPlate"), content == CanvasContent::DemoValues
                                                            ? QStringLiteral("<رقم السيارة>")
                                                            : kPlate},
                           {QStringLiteral("Driver"), kDriver}});
        return {{QStringLiteral("frxDBDataset1"), source}};
    }
    QList<CanvasContent> asked;
};

struct Geometry {
    QString name;
    double left, top, width, height;
    bool operator==(const Geometry&) const = default;
};

void PrintTo(const Geometry& g, std::ostream* out)
{
    *out << g.name.toStdString() << " (" << g.left << ", " << g.top << ", " << g.width << ", " << g.height << ")";
}

std::vector<Geometry> geometries(const report::Report& report)
{
    std::vector<Geometry> all;
    for (const report::ReportObject* o : report.objects()) {
        all.push_back({o->name(), o->left(), o->top(), o->width(), o->height()});
    }
    return all;
}

void drag(QWidget* widget, QPoint from, QPoint to, const std::function<void()>& whileHeld = {})
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    const QPoint way = to - from;
    for (int i = 1; i <= 4; ++i) {
        QTest::mouseMove(widget, from + way * i / 4);
    }
    if (whileHeld) {
        whileHeld();
    }
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

// A ticket's note and QR payload: those of a stored weighing, or the longest the installation stores.
std::shared_ptr<report::MemoryRowSource> ticketRows(CanvasContent content)
{
    const bool longest = content == CanvasContent::LongestValues;
    QString note = QStringLiteral("تم الوزن في المحطة الشمالية");
    QString payload = QStringLiteral(";Ticket;7;Plate;ABC 1234;Net;28620");
    if (longest) {
        while (note.size() < 400) {
            note += QStringLiteral(" ملاحظة طويلة عن الحمولة");
        }
        payload += QStringLiteral(";Driver;") + QString(50, QLatin1Char('D')) + QStringLiteral(";Company;") +
                   QString(100, QLatin1Char('C'));
    }
    auto source = std::make_shared<report::MemoryRowSource>(QStringList{QStringLiteral("Note"), QStringLiteral("Payload")});
    source->appendRow({{QStringLiteral("Note"), note}, {QStringLiteral("Payload"), payload}});
    return source;
}

class TicketSamples final : public SampleDataProvider {
public:
    SampleRows rows(CanvasContent content, int) override { return {{QStringLiteral("frxDBDataset1"), ticketRows(content)}}; }
};

} // namespace

TEST_F(DesignerTest, ValuesViewsDrawEachViewWhereAndAsLargeAsItPrints)
{
    openDesigner(false);
    report::ReportPage* page = m_report->reportPages().front();
    report::Band* band = nullptr;
    m_window->document()->change(QStringLiteral("add"), [&] {
        m_report->setDataSetNames({QStringLiteral("frxDBDataset1")});
        page->setMarginsMm(10, 10, 10, 10);
        // At the top of the body, where print starts the first band too.
        band = page->addChild(std::make_unique<report::Band>(QStringLiteral("TicketBand"), report::Band::Type::MasterData));
        band->setDataSet(QStringLiteral("frxDBDataset1"));
        band->setGeometry(0, 0, page->contentWidth(), 320);
        const auto memo = [&](const char* name, QRectF box, const QString& text) {
            auto* m = band->addChild(std::make_unique<MemoView>(QString::fromLatin1(name)));
            m->setGeometry(box.left(), box.top(), box.width(), box.height());
            m->setText(text);
            return m;
        };
        // A note that stretches over a memo it pushes down.
        memo("mmNote", {16, 16, 300, 20}, QStringLiteral("[frxDBDataset1.\"Note\"]"))->setStretch(true);
        memo("mmBelow", {16, 48, 300, 20}, QStringLiteral("Weighed at the north station"));
        // A symbol whose module is too large for the printable width, with a text beside it that moves
        // only when something grows over it, and one under it.
        auto* qr = band->addChild(std::make_unique<report::QrView>(QStringLiteral("qrTicket")));
        qr->setGeometry(460, 16, 96, 96);
        qr->setModuleSize(12);
        qr->setText(QStringLiteral("[frxDBDataset1.\"Payload\"]"));
        memo("mmBeside", {340, 130, 100, 20}, QStringLiteral("Scan me"))
            ->setShiftMode(report::View::ShiftMode::WhenOverlapped);
        memo("mmUnderQr", {460, 130, 200, 20}, QStringLiteral("Ticket code"));
    });
    const QStringList views = {QStringLiteral("mmNote"), QStringLiteral("mmBelow"), QStringLiteral("qrTicket"),
                               QStringLiteral("mmBeside"), QStringLiteral("mmUnderQr")};
    const QPointF origin = marginOrigin(*page);
    const auto designed = [&](const QString& name) {
        const report::ReportObject* o = object(name);
        return QRectF(origin + QPointF(o->left(), o->top()), QSizeF(o->width(), o->height()));
    };
    TicketSamples host;
    m_window->setSampleDataProvider(&host);

    // Printed as the canvas draws it, for each data view: drawn rect by drawn rect.
    const auto sameAsPrint = [&](CanvasContent content) {
        ASSERT_TRUE(m_window->showContent(content, 7));
        // Printed with the same values.
        const std::shared_ptr<report::MemoryRowSource> rows = ticketRows(content);
        m_report->setRowSource(QStringLiteral("frxDBDataset1"), rows.get());
        m_report->prepare();
        ASSERT_EQ(m_report->prepared().pages.size(), 1u);
        for (const QString& name : views) {
            SCOPED_TRACE(name.toStdString());
            const auto& items = m_report->prepared().pages.front().items;
            const auto item = std::find_if(items.cbegin(), items.cend(),
                                           [&](const report::PreparedItem& i) { return report::itemName(i) == name; });
            ASSERT_NE(item, items.cend());
            const QRectF printed = report::itemRect(*item);
            const QRectF drawn = canvas()->sheetRectOf(object(name));
            EXPECT_NEAR(drawn.left(), printed.left(), 1e-6);
            EXPECT_NEAR(drawn.top(), printed.top(), 1e-6);
            EXPECT_NEAR(drawn.width(), printed.width(), 1e-6);
            EXPECT_NEAR(drawn.height(), printed.height(), 1e-6);
        }
    };
    const auto drawn = [&](const char* name) { return canvas()->sheetRectOf(object(QString::fromLatin1(name))); };
    std::map<int, double> grownSymbol;
    for (const CanvasContent content : {CanvasContent::ChosenSample, CanvasContent::LongestValues}) {
        SCOPED_TRACE(content == CanvasContent::ChosenSample ? "stored weighing" : "longest values");
        sameAsPrint(content);
        // What was compared differs from the design: the note grew and pushed the memo under it, the
        // symbol grew past its box but stayed in the printable room and pushed only what is under it.
        EXPECT_GT(drawn("mmNote").height(), designed(QStringLiteral("mmNote")).height());
        EXPECT_GT(drawn("mmBelow").top(), designed(QStringLiteral("mmBelow")).top());
        EXPECT_GT(drawn("qrTicket").bottom(), designed(QStringLiteral("mmUnderQr")).top());
        EXPECT_TRUE(report::qrRoom(*page).contains(drawn("qrTicket")));
        EXPECT_GE(drawn("mmUnderQr").top(), drawn("qrTicket").bottom());
        EXPECT_EQ(drawn("mmBeside"), designed(QStringLiteral("mmBeside")));
        grownSymbol[int(content)] = drawn("qrTicket").height();
    }

    // A band that reaches down to the end of the page's body: grown, the symbol would take it past,
    // so on the canvas as in print its modules shrink until the band fits.
    m_window->document()->change(QStringLiteral("taller"), [&] { band->setHeight(page->contentHeight() - 40); });
    for (const CanvasContent content : {CanvasContent::ChosenSample, CanvasContent::LongestValues}) {
        SCOPED_TRACE(content == CanvasContent::ChosenSample ? "stored weighing, tall band" : "longest values, tall band");
        sameAsPrint(content);
        EXPECT_LT(drawn("qrTicket").height(), grownSymbol[int(content)]);
        for (const QString& name : views) {
            EXPECT_LE(canvas()->sheetRectOf(object(name)).bottom(), report::pageBodyBottom(*page, 0)) << name.toStdString();
        }
    }

    // The expressions are drawn where they are designed.
    ASSERT_TRUE(m_window->showContent(CanvasContent::Expressions));
    for (const QString& name : views) {
        if (name != QStringLiteral("qrTicket")) {
            EXPECT_EQ(canvas()->sheetRectOf(object(name)), designed(name)) << name.toStdString();
        }
    }
}

TEST_F(DesignerTest, ValuesViewShowsSampleValuesAndMarksMemosThatCutThem)
{
    auto* plate = static_cast<MemoView*>(object(QStringLiteral("mmPlate")));
    const QString expression = plate->text();
    // Without a host that supplies values only the expressions can be shown.
    EXPECT_FALSE(m_window->action(QStringLiteral("actionShowDemoValues"))->isEnabled());
    EXPECT_EQ(canvas()->shownText(plate), expression);

    FakeSampleData host;
    m_window->setSampleDataProvider(&host);
    ASSERT_TRUE(m_window->action(QStringLiteral("actionShowDemoValues"))->isEnabled());
    m_window->action(QStringLiteral("actionShowDemoValues"))->trigger();
    EXPECT_EQ(m_window->content(), CanvasContent::DemoValues);
    EXPECT_TRUE(m_window->action(QStringLiteral("actionShowDemoValues"))->isChecked());
    EXPECT_EQ(canvas()->shownText(plate), QStringLiteral("Plate: ") + isolated(QStringLiteral("<رقم السيارة>")));
    EXPECT_EQ(canvas()->shownText(object(QStringLiteral("mmTitle"))), QStringLiteral("بطاقة الوزن"));
    EXPECT_TRUE(canvas()->cutMemos().isEmpty());

    // The stored weighing's 50-character plate does not fit the 160-unit memo of one line.
    ASSERT_TRUE(m_window->showContent(CanvasContent::ChosenSample, 7));
    EXPECT_EQ(canvas()->shownText(plate), QStringLiteral("Plate: ") + isolated(kPlate));
    EXPECT_EQ(canvas()->cutMemos(), QStringList{QStringLiteral("mmPlate")});
    // Under the pointer the mark says what it means; unmarked memos say nothing.
    QStringList tips;
    for (const QGraphicsItem* item : canvas()->scene()->items()) {
        if (!item->toolTip().isEmpty()) {
            tips.append(item->toolTip());
        }
    }
    ASSERT_EQ(tips.size(), 1);
    // The name keeps its own order in either language.
    EXPECT_TRUE(
        tips[0].startsWith(common::isolated(QStringLiteral("mmPlate")) + QStringLiteral(": the value does not fit")))
        << tips[0].toStdString();
    // The mark is on the screen: the red flag in the memo's top right corner.
    settle();
    const QImage shot = viewport()->grab().toImage();
    const QRect box = canvas()->viewportRectOf(plate);
    EXPECT_EQ(shot.pixelColor(box.topRight() + QPoint(-2, 1)), kCutColor);

    // Editing in the values view changes the expression, never a value.
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, box.center());
    ASSERT_TRUE(canvas()->isEditingText());
    EXPECT_EQ(canvas()->textEditor()->toPlainText(), expression);
    canvas()->textEditor()->setPlainText(QStringLiteral("[frxDBDataset1.\"Driver\"]"));
    canvas()->commitTextEdit();
    plate = static_cast<MemoView*>(object(QStringLiteral("mmPlate")));
    EXPECT_EQ(plate->text(), QStringLiteral("[frxDBDataset1.\"Driver\"]"));
    // A value that is the whole text stands alone, without isolating marks.
    EXPECT_EQ(canvas()->shownText(plate), kDriver);
    EXPECT_TRUE(canvas()->cutMemos().isEmpty());

    // Back to the expressions, with nothing of the values left in the template.
    m_window->action(QStringLiteral("actionShowExpressions"))->trigger();
    EXPECT_EQ(canvas()->shownText(plate), QStringLiteral("[frxDBDataset1.\"Driver\"]"));
    EXPECT_FALSE(m_report->saveToData().contains(kDriver.toUtf8()));
}

TEST_F(DesignerTest, ValuesThatCannotBeHadAreReportedAndTheViewStays)
{
    FakeSampleData host;
    m_window->setSampleDataProvider(&host);
    ASSERT_TRUE(m_window->showContent(CanvasContent::DemoValues));
    EXPECT_FALSE(m_window->showContent(CanvasContent::ChosenSample, 99));
    ASSERT_EQ(m_messages.messages.size(), 1);
    EXPECT_EQ(m_messages.messages[0].kind, common::MessageKind::Error);
    EXPECT_TRUE(m_messages.messages[0].text.contains(QStringLiteral("99")));
    EXPECT_EQ(m_window->content(), CanvasContent::DemoValues);
    EXPECT_TRUE(m_window->action(QStringLiteral("actionShowDemoValues"))->isChecked());

    // A memo whose field the sample rows lack keeps showing its expression.
    auto* memo = static_cast<MemoView*>(object(QStringLiteral("mmTitle")));
    m_window->document()->change(QStringLiteral("text"),
                                 [&] { memo->setText(QStringLiteral("[frxDBDataset1.\"Nosuch\"]")); });
    EXPECT_EQ(canvas()->shownText(object(QStringLiteral("mmTitle"))), QStringLiteral("[frxDBDataset1.\"Nosuch\"]"));
}

TEST_F(DesignerTest, MirrorsInsideThePrintableWidthAsOneUndoStep)
{
    // A memo straight on the page as well as those of the band.
    report::ReportPage* page = m_report->reportPages().front();
    m_window->document()->change(QStringLiteral("add"), [&] {
        auto* loose = page->addChild(std::make_unique<MemoView>(QStringLiteral("mmLoose")));
        loose->setGeometry(40, 500, 100, 20);
        static_cast<MemoView*>(m_report->findObject(QStringLiteral("mmPlate")))->setHAlign(MemoView::HAlign::Right);
    });
    m_window->document()->undoStack()->clear();
    const double width = page->contentWidth();

    struct Case {
        const char* name;
        QStringList select;
        const char* action;
        QStringList mirrored;
    };
    const QStringList band = {QStringLiteral("mmTitle"), QStringLiteral("mmPlate"), QStringLiteral("QRCode1")};
    const Case cases[] = {
        {"selection", {QStringLiteral("mmTitle"), QStringLiteral("QRCode1")}, "actionMirrorSelection",
         {QStringLiteral("mmTitle"), QStringLiteral("QRCode1")}},
        {"band of the selected view", {QStringLiteral("mmPlate")}, "actionMirrorBand", band},
        {"selected band", {QStringLiteral("MasterData1")}, "actionMirrorBand", band},
        {"page", {}, "actionMirrorPage", band + QStringList{QStringLiteral("mmLoose")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Geometry> before = geometries(*m_report);
        canvas()->setSelectedNames(c.select);
        m_window->action(QString::fromLatin1(c.action))->trigger();
        ASSERT_EQ(m_window->document()->undoStack()->count(), 1);
        for (const Geometry& was : before) {
            const report::ReportObject* now = object(was.name);
            const double expected =
                c.mirrored.contains(was.name) ? width - was.left - was.width : was.left;
            EXPECT_DOUBLE_EQ(now->left(), expected) << was.name.toStdString();
            EXPECT_DOUBLE_EQ(now->top(), was.top) << was.name.toStdString();
        }
        // Left and right alignment swap; centred text stays centred.
        const auto hAlign = [this](const char* name) {
            return static_cast<MemoView*>(object(QString::fromLatin1(name)))->hAlign();
        };
        const bool titleMirrored = c.mirrored.contains(QStringLiteral("mmTitle"));
        const bool plateMirrored = c.mirrored.contains(QStringLiteral("mmPlate"));
        EXPECT_EQ(hAlign("mmTitle"), titleMirrored ? MemoView::HAlign::Right : MemoView::HAlign::Left);
        EXPECT_EQ(hAlign("mmPlate"), plateMirrored ? MemoView::HAlign::Left : MemoView::HAlign::Right);

        m_window->action(QStringLiteral("actionUndo"))->trigger();
        EXPECT_EQ(geometries(*m_report), before);
        EXPECT_EQ(hAlign("mmTitle"), MemoView::HAlign::Left);
        EXPECT_EQ(hAlign("mmPlate"), MemoView::HAlign::Right);
        m_window->document()->undoStack()->clear();
    }
}

TEST_F(DesignerTest, DraggedViewsSnapToGuidesOfTheirNeighbours)
{
    // mmTitle's left edge off the grid, where only a guide can bring another view.
    m_window->document()->change(QStringLiteral("place"), [&] {
        m_report->findObject(QStringLiteral("mmTitle"))->setLeft(101);
    });
    struct Case {
        const char* name;
        bool guides;
        double expectedLeft;
        bool guideShown;
    };
    const Case cases[] = {{"guides on: the neighbour's left edge", true, 101, true},
                          {"guides off: the grid", false, 104, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_window->document()->undoStack()->clear();
        canvas()->setGuidesEnabled(c.guides);
        report::ReportObject* plate = object(QStringLiteral("mmPlate"));
        const double startLeft = plate->left();
        const QPoint from = centreOf(QStringLiteral("mmPlate"));
        // To about 100.5 units: within reach of 101, nearer 104 than 96 on the grid.
        const QPointF target = canvas()->mapFromScene(canvas()->mapToScene(from) + QPointF(100.5 - startLeft, 0));
        QList<QLineF> seen;
        drag(viewport(), from, target.toPoint(), [&] { seen = canvas()->guideLines(); });
        EXPECT_DOUBLE_EQ(object(QStringLiteral("mmPlate"))->left(), c.expectedLeft);
        const double sheetX = report::kUnitsPerMm * m_report->reportPages().front()->leftMarginMm() + 101;
        const bool vertical = std::any_of(seen.cbegin(), seen.cend(), [&](const QLineF& l) {
            return std::abs(l.x1() - sheetX) < 1e-6 && std::abs(l.x2() - sheetX) < 1e-6;
        });
        EXPECT_EQ(vertical, c.guideShown);
        EXPECT_TRUE(canvas()->guideLines().isEmpty()) << "guides go when the button is released";
        m_window->action(QStringLiteral("actionUndo"))->trigger();
    }
}

TEST_F(DesignerTest, EqualGapsAreShownAndTakenBetweenTwoNeighbours)
{
    // Three memos in a row, away from the sample's views: gaps 92 and 92 when the middle one is at 208.
    report::ReportObject* band = object(QStringLiteral("MasterData1"));
    m_window->document()->change(QStringLiteral("add"), [&] {
        for (const auto& [name, left] : {std::pair{"mmA", 16.0}, {"mmB", 160.0}, {"mmC", 400.0}}) {
            auto* memo = band->addChild(std::make_unique<MemoView>(QString::fromLatin1(name)));
            memo->setGeometry(left, 280, 100, 20);
        }
    });
    canvas()->setSnapToGrid(false);
    const QPoint from = centreOf(QStringLiteral("mmB"));
    const QPointF target = canvas()->mapFromScene(canvas()->mapToScene(from) + QPointF(46.5, 0));
    QList<QLineF> gaps;
    drag(viewport(), from, target.toPoint(), [&] { gaps = canvas()->spacingMarks(); });
    EXPECT_DOUBLE_EQ(object(QStringLiteral("mmB"))->left(), 208);
    ASSERT_EQ(gaps.size(), 2);
    EXPECT_DOUBLE_EQ(gaps[0].length(), 92);
    EXPECT_DOUBLE_EQ(gaps[1].length(), 92);
}

TEST_F(DesignerTest, TheChosenUnitShowsInInspectorAndRulersAndIsKept)
{
    canvas()->setSelectedNames({QStringLiteral("mmTitle")});
    settle();
    struct Case {
        const char* name;
        const char* action;
        const char* suffix;
        double left; // mmTitle's 16 units
        const char* firstLabel;
        double firstLabelUnits; // where, from the printable area's left edge
    };
    const Case cases[] = {
        {"millimetres", "actionUnitMillimetres", " mm", 4.23, "10", 10 * report::kUnitsPerMm},
        {"centimetres", "actionUnitCentimetres", " cm", 0.423, "1", 10 * report::kUnitsPerMm},
        {"inches", "actionUnitInches", " in", 0.167, "1", 96},
        {"layout units", "actionUnitLayout", " /96 in", 16, "100", 100},
    };
    auto* ruler = m_window->findChild<Ruler*>(QStringLiteral("horizontalRuler"));
    ASSERT_NE(ruler, nullptr);
    const double origin = report::kUnitsPerMm * m_report->reportPages().front()->leftMarginMm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_window->action(QString::fromLatin1(c.action))->trigger();
        settle();
        auto* left = m_window->inspector()->findChild<QDoubleSpinBox*>(QStringLiteral("property_left"));
        ASSERT_NE(left, nullptr);
        EXPECT_EQ(left->suffix(), QString::fromLatin1(c.suffix));
        EXPECT_NEAR(left->value(), c.left, 1e-9);
        const QList<Ruler::Mark> marks = ruler->marks();
        const auto found = std::find_if(marks.cbegin(), marks.cend(),
                                        [&](const Ruler::Mark& m) { return m.label == QLatin1String(c.firstLabel); });
        ASSERT_NE(found, marks.cend());
        const int expected = canvas()->mapFromScene(QPointF(origin + c.firstLabelUnits, 0)).x() +
                             canvas()->viewport()->mapTo(m_window, QPoint()).x() - ruler->mapTo(m_window, QPoint()).x();
        EXPECT_EQ(found->position, expected);
    }

    // A value typed in centimetres is stored in the engine's unit.
    m_window->action(QStringLiteral("actionUnitCentimetres"))->trigger();
    settle();
    auto* left = m_window->inspector()->findChild<QDoubleSpinBox*>(QStringLiteral("property_left"));
    left->setValue(2.5);
    emit left->editingFinished();
    EXPECT_NEAR(object(QStringLiteral("mmTitle"))->left(), 25 * report::kUnitsPerMm, 1e-9);

    // The next designer of this user starts in centimetres.
    const QSettings stored(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("MorvendaTest"),
                           QStringLiteral("Designer"));
    EXPECT_EQ(stored.value(QStringLiteral("Canvas/Unit")).toString(), QStringLiteral("cm"));
    openDesigner();
    EXPECT_EQ(canvas()->lengthUnit(), LengthUnit::Centimetre);
    EXPECT_TRUE(m_window->action(QStringLiteral("actionUnitCentimetres"))->isChecked());
}

TEST_F(DesignerTest, RulersCountFromTheRightEdgeWhenAsked)
{
    auto* ruler = m_window->findChild<Ruler*>(QStringLiteral("horizontalRuler"));
    const report::ReportPage* page = m_report->reportPages().front();
    const double right = report::kUnitsPerMm * page->leftMarginMm() + page->contentWidth();
    const auto positionOf = [&](double sheetX) {
        return canvas()->mapFromScene(QPointF(sheetX, 0)).x() + canvas()->viewport()->mapTo(m_window, QPoint()).x() -
               ruler->mapTo(m_window, QPoint()).x();
    };
    const auto labelAt = [&](int position) {
        for (const Ruler::Mark& m : ruler->marks()) {
            if (m.position == position) {
                return m.label;
            }
        }
        return QStringLiteral("(no tick)");
    };
    m_window->action(QStringLiteral("actionRulersFromRight"))->trigger();
    ASSERT_TRUE(canvas()->rulersFromRight());
    canvas()->centerOn(right, 0);
    settle();
    EXPECT_EQ(labelAt(positionOf(right)), QStringLiteral("0"));
    EXPECT_EQ(labelAt(positionOf(right - 20 * report::kUnitsPerMm)), QStringLiteral("20"));

    openDesigner();
    EXPECT_TRUE(canvas()->rulersFromRight()) << "kept for the user's next designer";
    m_window->action(QStringLiteral("actionRulersFromRight"))->trigger();
    ruler = m_window->findChild<Ruler*>(QStringLiteral("horizontalRuler"));
    EXPECT_EQ(labelAt(positionOf(report::kUnitsPerMm * page->leftMarginMm() + 20 * report::kUnitsPerMm)),
              QStringLiteral("20"));
}

// A memo's text is edited in the direction it prints in, in place and in Edit Text, whatever the
// interface's: an Arabic text, or any text of a memo set right to left, runs from the editor's
// right edge; the cursor at the start of the text stands there.
TEST_F(DesignerTest, TextIsEditedInTheDirectionTheMemoPrintsIn)
{
    using Direction = MemoView::Direction;
    const struct Case {
        const char* name;
        const char* text; // UTF-8
        Direction direction;
        Qt::LayoutDirection edited;
    } cases[] = {
        {"Arabic, automatic", "رقم البطاقة", Direction::Auto, Qt::RightToLeft},
        {"Latin, automatic", "Ticket number", Direction::Auto, Qt::LeftToRight},
        {"Latin, right to left", "No. 12", Direction::RightToLeft, Qt::RightToLeft},
        {"Arabic, left to right", "رقم البطاقة", Direction::LeftToRight, Qt::LeftToRight},
    };
    // Where the cursor stands at the start of the text: on the editor's right half, or its left.
    const auto startsOnTheRight = [](QPlainTextEdit* editor) {
        QTextCursor start = editor->textCursor();
        start.movePosition(QTextCursor::Start);
        editor->setTextCursor(start);
        return editor->cursorRect().center().x() > editor->viewport()->width() / 2;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* memo = static_cast<MemoView*>(object(QStringLiteral("mmTitle")));
        memo->setText(QString::fromUtf8(c.text));
        memo->setDirection(c.direction);
        m_window->document()->resync();
        canvas()->setSelectedNames({QStringLiteral("mmTitle")});
        settle();

        canvas()->beginTextEdit(memo);
        QPlainTextEdit* inPlace = canvas()->textEditor();
        ASSERT_NE(inPlace, nullptr);
        settle();
        EXPECT_EQ(inPlace->layoutDirection(), c.edited);
        EXPECT_EQ(startsOnTheRight(inPlace), c.edited == Qt::RightToLeft);
        canvas()->cancelTextEdit();
        settle();

        // Edit Text (Ctrl+E): looked at while it is open, then given up.
        std::optional<Qt::LayoutDirection> inDialog;
        bool dialogStartsOnTheRight = false;
        QTimer::singleShot(0, m_window, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                return;
            }
            auto* editor = dialog->findChild<QPlainTextEdit*>();
            inDialog = editor->layoutDirection();
            dialogStartsOnTheRight = startsOnTheRight(editor);
            dialog->reject();
        });
        m_window->action(QStringLiteral("actionEditText"))->trigger();
        ASSERT_TRUE(inDialog.has_value()) << "no Edit Text dialog";
        EXPECT_EQ(*inDialog, c.edited);
        EXPECT_EQ(dialogStartsOnTheRight, c.edited == Qt::RightToLeft);
    }
}

} // namespace designertest
