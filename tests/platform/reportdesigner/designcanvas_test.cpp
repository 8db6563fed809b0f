// The design canvas driven by mouse and keyboard events: selection, moving, resizing, inserting,
// deleting, alignment, stacking, in-place text, dropped fields and zoom, and undo/redo of them.

#include "designerfixture.h"

#include "platform/reportdesigner/inspector/datatree.h"
#include "platform/reportdesigner/document/editoperations.h"

#include <QAction>
#include <QApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>
#include <QUndoStack>

#include <memory>

namespace designertest {

using namespace reportdesigner;
using report::Band;
using report::MemoView;

namespace {

// Drives the design canvas with simulated mouse, keyboard and drag-and-drop events and checks the
// report objects, the selection and the undo stack after each gesture. Each test starts from the
// fixture's report, in which the memo mmPlate sits at left 16, top 64, size 160 by 24, and the
// grid step is 8 units. Expected positions are computed the way the canvas snaps: snapped rounds a
// value to the nearest multiple of the step, so snapped(16 + 13.25, 8) is round(3.66) times 8,
// which is 32. drag presses, moves in four equal steps and releases, so one gesture reaches the
// canvas as a real drag rather than a click.
double snapped(double value, double step)
{
    return std::round(value / step) * step;
}

void drag(QWidget* widget, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mousePress(widget, Qt::LeftButton, modifiers, from);
    // In steps, as a hand moves; the first step passes the drag threshold.
    const QPoint way = to - from;
    // Each step is a quarter of the way; QPoint division rounds, so a (53, 29) move goes through
    // (13, 7) first and the last step still lands exactly on the target.
    for (int i = 1; i <= 4; ++i) {
        QTest::mouseMove(widget, from + way * i / 4);
    }
    // The release carries the same modifiers as the press so that Shift or Ctrl gestures are seen
    // as one gesture.
    QTest::mouseRelease(widget, Qt::LeftButton, modifiers, to);
}

} // namespace

TEST_F(DesignerTest, ClickShiftClickAndRubberBandSelect)
{
    // A plain click replaces the selection with the hit object.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, centreOf(QStringLiteral("mmTitle")));
    EXPECT_EQ(canvas()->selectedNames(), QStringList{QStringLiteral("mmTitle")});
    // Shift adds to the selection and keeps the order of selection, which later tests rely on for
    // the reference object.
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ShiftModifier, centreOf(QStringLiteral("mmPlate")));
    EXPECT_EQ(canvas()->selectedNames(), (QStringList{QStringLiteral("mmTitle"), QStringLiteral("mmPlate")}));
    // Ctrl on an already selected object toggles it off rather than adding it.
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ControlModifier, centreOf(QStringLiteral("mmTitle")));
    EXPECT_EQ(canvas()->selectedNames(), QStringList{QStringLiteral("mmPlate")});

    // From an empty part of the band around both memos, not reaching the QR code.
    const QRect title = canvas()->viewportRectOf(object(QStringLiteral("mmTitle")));
    // Band-level rectangles are taken in viewport pixels so the rubber band can start just outside
    // the memos at any zoom.
    const QRect plate = canvas()->viewportRectOf(object(QStringLiteral("mmPlate")));
    drag(viewport(), title.topLeft() + QPoint(-8, 2), plate.bottomRight() + QPoint(8, 6));
    EXPECT_EQ(canvas()->selectedNames(), (QStringList{QStringLiteral("mmTitle"), QStringLiteral("mmPlate")}));

    // A click on the band's empty area selects the band; on the page outside it, nothing.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, plate.bottomRight() + QPoint(120, 40));
    // The band is reported by its own name, so band hits and object hits share one selection list.
    EXPECT_EQ(canvas()->selectedNames(), QStringList{QStringLiteral("MasterData1")});
    const QRect band = canvas()->viewportRectOf(object(QStringLiteral("MasterData1")));
    // Forty pixels below the band's bottom edge is on the page but outside every band.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, QPoint(band.center().x(), band.bottom() + 40));
    EXPECT_TRUE(canvas()->selectedNames().isEmpty());
}

TEST_F(DesignerTest, DraggingMovesOnTheGridAsOneUndoStep)
{
    // The pointer is re-fetched after undo and redo because the document may hand back a different
    // object for the same name.
    report::ReportObject* plate = object(QStringLiteral("mmPlate"));
    const QPoint from = centreOf(QStringLiteral("mmPlate"));
    const QPoint to = from + QPoint(53, 29);
    // The pointer offset is converted to report units through the scene, so the expected position
    // does not depend on zoom.
    const QPointF units = canvas()->mapToScene(to) - canvas()->mapToScene(from);
    drag(viewport(), from, to);
    // The left edge itself is snapped, not the offset: with 13.25 units of travel the left edge
    // lands on 32, not 29.25.
    EXPECT_DOUBLE_EQ(plate->left(), snapped(16 + units.x(), 8));
    EXPECT_DOUBLE_EQ(plate->top(), snapped(64 + units.y(), 8));
    EXPECT_EQ(canvas()->selectedNames(), QStringList{QStringLiteral("mmPlate")});
    // Four mouse moves still make one undo command, so the whole drag is undone in one step.
    ASSERT_EQ(m_window->document()->undoStack()->count(), 1);

    m_window->action(QStringLiteral("actionUndo"))->trigger();
    plate = object(QStringLiteral("mmPlate"));
    EXPECT_DOUBLE_EQ(plate->left(), 16);
    EXPECT_DOUBLE_EQ(plate->top(), 64);
    // Undoing back to the state after the last save leaves the document unmodified; redoing marks
    // it modified again.
    EXPECT_FALSE(m_window->document()->isModified());
    m_window->action(QStringLiteral("actionRedo"))->trigger();
    EXPECT_DOUBLE_EQ(object(QStringLiteral("mmPlate"))->left(), snapped(16 + units.x(), 8));
    EXPECT_TRUE(m_window->document()->isModified());

    // With snapping off the object follows the pointer exactly.
    canvas()->setSnapToGrid(false);
    const QPoint again = centreOf(QStringLiteral("mmPlate"));
    const double left = object(QStringLiteral("mmPlate"))->left();
    drag(viewport(), again, again + QPoint(13, 0));
    const double moved = canvas()->mapToScene(again + QPoint(13, 0)).x() - canvas()->mapToScene(again).x();
    // A tolerance is used because the unsnapped position comes from floating-point scene mapping.
    EXPECT_NEAR(object(QStringLiteral("mmPlate"))->left(), left + moved, 1e-9);
}

TEST_F(DesignerTest, DraggingAViewOverAnotherBandMovesItIntoThatBand)
{
    // insertBand returns a generic report object, so it is cast; the band is inserted without a
    // mouse click.
    Band* footer = static_cast<Band*>(canvas()->insertBand(Band::Type::PageFooter));
    ASSERT_NE(footer, nullptr);
    // The new band becomes selected on insert; clearing it makes the press on mmTitle start a
    // fresh move of that memo alone.
    canvas()->clearSelection();
    const QPoint from = centreOf(QStringLiteral("mmTitle"));
    const QPoint to = canvas()->viewportRectOf(footer).center();
    drag(viewport(), from, to);
    // Dropping a view over another band reparents it, so its parent becomes the footer.
    EXPECT_EQ(object(QStringLiteral("mmTitle"))->parent(), object(footer->name()));
    const QRectF onSheet = sheetRect(*object(QStringLiteral("mmTitle")));
    // The check is done on sheet rectangles so it shows the memo ended where it was dropped, not
    // only that its parent changed.
    EXPECT_TRUE(sheetRect(*object(footer->name())).contains(onSheet.center()));
}

TEST_F(DesignerTest, ArrowKeysMoveByTheGridStepOrOneUnitAndShiftResizes)
{
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        double dLeft, dTop, dWidth, dHeight;
    };
    // Each case is applied to the position left by the previous one, so deltas compound: the first
    // Right moves 16 to 24, the next Down 64 to 72.
    const Case cases[] = {
        {"right by a grid step", Qt::Key_Right, Qt::NoModifier, 8, 0, 0, 0},
        {"down by a grid step", Qt::Key_Down, Qt::NoModifier, 0, 8, 0, 0},
        {"left by one unit", Qt::Key_Left, Qt::ControlModifier, -1, 0, 0, 0},
        {"up by one unit", Qt::Key_Up, Qt::ControlModifier, 0, -1, 0, 0},
        {"wider by a grid step", Qt::Key_Right, Qt::ShiftModifier, 0, 0, 8, 0},
        {"lower by one unit", Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier, 0, 0, 0, -1},
    };
    canvas()->setSelectedNames({QStringLiteral("mmPlate")});
    // Key events go to the focused widget, so the canvas must own focus before the clicks.
    canvas()->setFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The object is read before and after each key because each press goes through an undo
        // command that may replace the object.
        const report::ReportObject* before = object(QStringLiteral("mmPlate"));
        const QRectF start(before->left(), before->top(), before->width(), before->height());
        QTest::keyClick(canvas(), c.key, c.modifiers);
        const report::ReportObject* after = object(QStringLiteral("mmPlate"));
        EXPECT_DOUBLE_EQ(after->left(), start.left() + c.dLeft) << c.name;
        EXPECT_DOUBLE_EQ(after->top(), start.top() + c.dTop) << c.name;
        EXPECT_DOUBLE_EQ(after->width(), start.width() + c.dWidth) << c.name;
        EXPECT_DOUBLE_EQ(after->height(), start.height() + c.dHeight) << c.name;
    }
    // Each key press is its own undo step, six in all.
    EXPECT_EQ(m_window->document()->undoStack()->count(), int(std::size(cases)));
}

TEST_F(DesignerTest, HandlesResizeAndUndoRestores)
{
    canvas()->setSelectedNames({QStringLiteral("mmPlate")});
    const QRect rect = canvas()->viewportRectOf(object(QStringLiteral("mmPlate")));
    // QRect::bottomRight is the last pixel inside the rectangle, so one more pixel in each
    // direction puts the press on the corner handle.
    const QPoint corner = rect.bottomRight() + QPoint(1, 1);
    const QPoint to = corner + QPoint(41, 17);
    // With no zoom a drag of (41, 17) pixels gives right edge snapped(217, 8) = 216 and width 200,
    // and bottom snapped(105, 8) = 104 and height 40.
    const QPointF units = canvas()->mapToScene(to) - canvas()->mapToScene(corner);
    drag(viewport(), corner, to);
    const report::ReportObject* plate = object(QStringLiteral("mmPlate"));
    EXPECT_DOUBLE_EQ(plate->left(), 16);
    EXPECT_DOUBLE_EQ(plate->top(), 64);
    // Width and height are derived from the snapped right and bottom edges minus the unchanged
    // left and top.
    EXPECT_DOUBLE_EQ(plate->width(), snapped(16 + 160 + units.x(), 8) - 16);
    EXPECT_DOUBLE_EQ(plate->height(), snapped(64 + 24 + units.y(), 8) - 64);

    // The left handle moves the left edge and keeps the right one.
    const QRect wider = canvas()->viewportRectOf(plate);
    const double right = plate->left() + plate->width();
    // The press is on the left edge at mid height, the left-side handle, dragged 30 pixels further
    // left.
    drag(viewport(), QPoint(wider.left(), wider.center().y()), QPoint(wider.left() - 30, wider.center().y()));
    plate = object(QStringLiteral("mmPlate"));
    EXPECT_LT(plate->left(), 16);
    // Moving the left edge changes left and width together so the right edge stays where the first
    // resize left it.
    EXPECT_DOUBLE_EQ(plate->left() + plate->width(), right);

    // Two resizes made two undo steps, so two undos restore the original 16, 64, 160 by 24.
    m_window->document()->undoStack()->undo();
    m_window->document()->undoStack()->undo();
    plate = object(QStringLiteral("mmPlate"));
    EXPECT_EQ(QRectF(plate->left(), plate->top(), plate->width(), plate->height()), QRectF(16, 64, 160, 24));
}

TEST_F(DesignerTest, InsertedObjectsAndBandsCanBeDeletedAndEveryStepUndone)
{
    // The saved bytes before any edit are the reference for the final full undo.
    const QByteArray original = m_report->saveToData();
    m_window->action(QStringLiteral("actionInsertMemo"))->trigger();
    // The memo action only arms insert mode; the object is created by the next click on the
    // canvas.
    ASSERT_TRUE(canvas()->isInserting());
    const QRect band = canvas()->viewportRectOf(object(QStringLiteral("MasterData1")));
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, band.topLeft() + QPoint(300, 250));
    // The new memo takes the first free name of its kind, Memo1.
    auto* memo = dynamic_cast<MemoView*>(object(QStringLiteral("Memo1")));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->parent()->name(), QStringLiteral("MasterData1"));
    // New memos get the designer's default font, checked by family and stored height.
    EXPECT_EQ(memo->fontFamily(), QStringLiteral("Arial"));
    EXPECT_EQ(memo->fontHeight(), -13);
    EXPECT_EQ(canvas()->selectedNames(), QStringList{QStringLiteral("Memo1")});

    const struct {
        const char* action;
        Band::Type type;
    } bands[] = {
        {"actionInsertReportTitle", Band::Type::ReportTitle}, {"actionInsertPageHeader", Band::Type::PageHeader},
        {"actionInsertMasterData", Band::Type::MasterData},   {"actionInsertDetailData", Band::Type::DetailData},
        {"actionInsertPageFooter", Band::Type::PageFooter},   {"actionInsertReportSummary", Band::Type::ReportSummary},
    };
    for (const auto& b : bands) {
        SCOPED_TRACE(b.action);
        m_window->action(QString::fromLatin1(b.action))->trigger();
        // Band actions insert and select the band immediately, with no click, so the new band is
        // the first selected object.
        auto* added = dynamic_cast<Band*>(canvas()->selection().value(0));
        ASSERT_NE(added, nullptr) << b.action;
        EXPECT_EQ(added->type(), b.type) << b.action;
    }
    for (const char* kind : {"actionInsertPicture", "actionInsertQr", "actionInsertLine", "actionInsertRect"}) {
        SCOPED_TRACE(kind);
        m_window->action(QString::fromLatin1(kind))->trigger();
        // Each view kind needs a click to place it, like the memo, and the placed view becomes the
        // only selection.
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, band.topLeft() + QPoint(500, 40));
        ASSERT_EQ(canvas()->selection().size(), 1) << kind;
        EXPECT_TRUE(canvas()->selection().constFirst()->isView()) << kind;
    }
    keepScreenshot(QStringLiteral("inserted-objects"));

    canvas()->setSelectedNames({QStringLiteral("Memo1"), QStringLiteral("mmTitle")});
    // Deleting two objects is one command.
    m_window->action(QStringLiteral("actionDelete"))->trigger();
    EXPECT_EQ(object(QStringLiteral("Memo1")), nullptr);
    EXPECT_EQ(object(QStringLiteral("mmTitle")), nullptr);

    QUndoStack* undo = m_window->document()->undoStack();
    // One memo, six bands, four views and one delete make twelve undo steps.
    EXPECT_EQ(undo->count(), 1 + 6 + 4 + 1);
    while (undo->canUndo()) {
        undo->undo();
    }
    // Undoing every step restores the report byte for byte and returns the document to unmodified.
    EXPECT_EQ(m_report->saveToData(), original);
    EXPECT_FALSE(m_window->document()->isModified());
}

TEST_F(DesignerTest, AlignmentFollowsTheFirstSelectedObject)
{
    struct Case {
        Alignment alignment;
        const char* name;
    };
    const Case cases[] = {{Alignment::Left, "left"},       {Alignment::Right, "right"},
                          {Alignment::Top, "top"},         {Alignment::Bottom, "bottom"},
                          {Alignment::HCenter, "centre"},  {Alignment::VCenter, "middle"},
                          {Alignment::SameWidth, "width"}, {Alignment::SameHeight, "height"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Re-opening the designer resets the report, so each alignment starts from the original
        // layout with an empty undo stack.
        openDesigner();
        // mmTitle is selected first, so it is the reference that the other two objects are aligned
        // to.
        canvas()->setSelectedNames({QStringLiteral("mmTitle"), QStringLiteral("mmPlate"), QStringLiteral("QRCode1")});
        canvas()->alignSelection(c.alignment);
        // Sheet rectangles are compared so objects are measured in one coordinate space.
        const QRectF ref = sheetRect(*object(QStringLiteral("mmTitle")));
        for (const char* other : {"mmPlate", "QRCode1"}) {
            const QRectF r = sheetRect(*object(QString::fromLatin1(other)));
            switch (c.alignment) {
            case Alignment::Left:
                EXPECT_DOUBLE_EQ(r.left(), ref.left()) << c.name;
                break;
            case Alignment::Right:
                EXPECT_DOUBLE_EQ(r.right(), ref.right()) << c.name;
                break;
            case Alignment::Top:
                EXPECT_DOUBLE_EQ(r.top(), ref.top()) << c.name;
                break;
            case Alignment::Bottom:
                EXPECT_DOUBLE_EQ(r.bottom(), ref.bottom()) << c.name;
                break;
            case Alignment::HCenter:
                EXPECT_DOUBLE_EQ(r.center().x(), ref.center().x()) << c.name;
                break;
            case Alignment::VCenter:
                EXPECT_DOUBLE_EQ(r.center().y(), ref.center().y()) << c.name;
                break;
            case Alignment::SameWidth:
                EXPECT_DOUBLE_EQ(r.width(), ref.width()) << c.name;
                break;
            case Alignment::SameHeight:
                EXPECT_DOUBLE_EQ(r.height(), ref.height()) << c.name;
                break;
            default:
                break;
            }
        }
        // Aligning several objects is one undo step.
        EXPECT_EQ(m_window->document()->undoStack()->count(), 1) << c.name;
    }
    // Distribution leaves equal gaps between neighbours.
    openDesigner();
    canvas()->setSelectedNames({QStringLiteral("mmTitle"), QStringLiteral("mmPlate"), QStringLiteral("QRCode1")});
    // Vertical distribution keeps the outer objects and spaces the middle one.
    canvas()->alignSelection(Alignment::DistributeV);
    const QRectF a = sheetRect(*object(QStringLiteral("mmTitle")));
    const QRectF b = sheetRect(*object(QStringLiteral("mmPlate")));
    const QRectF c = sheetRect(*object(QStringLiteral("QRCode1")));
    // The gap between title and plate equals the gap between plate and QR code, within
    // floating-point error.
    EXPECT_NEAR(b.top() - a.bottom(), c.top() - b.bottom(), 1e-9);
}

TEST_F(DesignerTest, FrontAndBackChangeTheStackingOrder)
{
    // The band's child order is read fresh on each call; the tests treat the last child as
    // frontmost.
    const auto order = [this] {
        QStringList names;
        for (const auto& child : object(QStringLiteral("MasterData1"))->children()) {
            names.append(child->name());
        }
        return names;
    };
    canvas()->setSelectedNames({QStringLiteral("mmTitle")});
    m_window->action(QStringLiteral("actionBringToFront"))->trigger();
    // Bringing to front moves the memo to the end of the child list.
    EXPECT_EQ(order(), (QStringList{QStringLiteral("mmPlate"), QStringLiteral("QRCode1"), QStringLiteral("mmTitle")}));
    canvas()->setSelectedNames({QStringLiteral("QRCode1")});
    m_window->action(QStringLiteral("actionSendToBack"))->trigger();
    // Sending to back moves the QR code to the start, and the selection is kept on it.
    EXPECT_EQ(order(), (QStringList{QStringLiteral("QRCode1"), QStringLiteral("mmPlate"), QStringLiteral("mmTitle")}));
    EXPECT_EQ(canvas()->selectedNames(), QStringList{QStringLiteral("QRCode1")});
    m_window->document()->undoStack()->undo();
    m_window->document()->undoStack()->undo();
    // Two undos restore the fixture's original order of title, plate and QR code.
    EXPECT_EQ(order(), (QStringList{QStringLiteral("mmTitle"), QStringLiteral("mmPlate"), QStringLiteral("QRCode1")}));
}

TEST_F(DesignerTest, DoubleClickEditsAMemoInPlace)
{
    // A double click on a memo opens an in-place text editor over it.
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, centreOf(QStringLiteral("mmPlate")));
    ASSERT_TRUE(canvas()->isEditingText());
    QPlainTextEdit* editor = canvas()->textEditor();
    QTest::keyClicks(editor, QStringLiteral("Plate"));
    // Ctrl+Return commits the edit and closes the editor.
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(canvas()->isEditingText());
    // The memo's text is exactly the typed word, so typing replaced the previous text rather than
    // adding to it.
    EXPECT_EQ(static_cast<MemoView*>(object(QStringLiteral("mmPlate")))->text(), QStringLiteral("Plate"));

    // Escape leaves the text as it was.
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, centreOf(QStringLiteral("mmPlate")));
    ASSERT_TRUE(canvas()->isEditingText());
    QTest::keyClicks(canvas()->textEditor(), QStringLiteral("xyz"));
    // Escape closes the editor and discards the typed text.
    QTest::keyClick(canvas()->textEditor(), Qt::Key_Escape);
    EXPECT_EQ(static_cast<MemoView*>(object(QStringLiteral("mmPlate")))->text(), QStringLiteral("Plate"));

    // A single undo returns the original bound expression, so the cancelled edit added no undo
    // step.
    m_window->document()->undoStack()->undo();
    EXPECT_EQ(static_cast<MemoView*>(object(QStringLiteral("mmPlate")))->text(),
              QStringLiteral("Plate: [frxDBDataset1.\"TrkPlate\"]"));
}

TEST_F(DesignerTest, FieldDroppedOnABandBecomesABoundMemo)
{
    m_window->setDataSetFields(QStringLiteral("frxDBDataset1"),
                               {QStringLiteral("TrkPlate"), QStringLiteral("NetWeight")});
    // The data tree is rebuilt from the new fields before the drop.
    settle();
    const QPoint target = canvas()->viewportRectOf(object(QStringLiteral("MasterData1"))).topLeft() + QPoint(300, 120);
    QMimeData mime;
    // The payload is the dataset name and field name separated by a newline.
    mime.setData(QLatin1String(kFieldMimeType), QByteArrayLiteral("frxDBDataset1\nNetWeight"));
    // The drag-enter event goes first so the viewport accepts the drag before it receives the
    // drop.
    QDragEnterEvent enter(target, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(viewport(), &enter);
    QDropEvent drop(QPointF(target), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(viewport(), &drop);
    // The dropped field becomes a memo bound to that dataset and field and is selected.
    auto* memo = dynamic_cast<MemoView*>(canvas()->selection().value(0));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->parent()->name(), QStringLiteral("MasterData1"));
    EXPECT_EQ(memo->dataSet(), QStringLiteral("frxDBDataset1"));
    EXPECT_EQ(memo->dataField(), QStringLiteral("NetWeight"));
    // Placed where it was dropped, on the nearest grid point.
    const QPoint placed = canvas()->viewportRectOf(memo).topLeft();
    // Snapping to the nearest grid point can shift the memo by up to half a step, so five pixels
    // of slack are allowed.
    EXPECT_LE(std::abs(placed.x() - target.x()), 5);
    EXPECT_LE(std::abs(placed.y() - target.y()), 5);

    // The data tree offers the field for dragging and lists the variables.
    const QList<QTreeWidgetItem*> fields =
        m_window->dataTree()->findItems(QStringLiteral("NetWeight"), Qt::MatchRecursive);
    ASSERT_EQ(fields.size(), 1);
    // Fields can be dragged from the tree onto the canvas.
    EXPECT_TRUE(fields.first()->flags() & Qt::ItemIsDragEnabled);
    const QList<QTreeWidgetItem*> variables =
        m_window->dataTree()->findItems(QStringLiteral("vOwnerName"), Qt::MatchRecursive);
    ASSERT_EQ(variables.size(), 1);
    // Variables appear in the tree but cannot be edited there.
    EXPECT_FALSE(variables.first()->flags() & Qt::ItemIsEditable);
}

TEST_F(DesignerTest, ZoomStaysWithinItsRangeAndFitsThePage)
{
    // Zoom values outside the range are clamped to kMaxZoom and kMinZoom rather than rejected.
    canvas()->setZoom(10);
    EXPECT_DOUBLE_EQ(canvas()->zoom(), DesignCanvas::kMaxZoom);
    canvas()->setZoom(0.1);
    EXPECT_DOUBLE_EQ(canvas()->zoom(), DesignCanvas::kMinZoom);
    m_window->action(QStringLiteral("actionFitWidth"))->trigger();
    // A strip of the sheet's full width and ten units high is mapped to the viewport to measure
    // the sheet's width in pixels.
    const QRect sheet =
        canvas()->mapFromScene(QRectF(0, 0, m_report->reportPages().front()->sheetWidth(), 10)).boundingRect();
    EXPECT_LE(sheet.width(), viewport()->width());
    // Fitting the width leaves the sheet no wider than the viewport and at least 80 percent of it.
    EXPECT_GE(sheet.width(), viewport()->width() * 8 / 10);
    m_window->action(QStringLiteral("actionFitPage"))->trigger();
    const double page = canvas()->zoom();
    // Fitting the whole page needs a zoom below 100 percent with the fixture's sheet.
    EXPECT_LT(page, 1.0);
    canvas()->setZoom(2);
    keepScreenshot(QStringLiteral("designer-zoom-200"));
}

// The data tree shows the installation's titles of the fields before their column names, and a
// field without one by its name; dragging a titled field onto a band still places its column.
TEST_F(DesignerTest, TheDataTreeShowsTheInstallationsTitlesAndDragsTheColumn)
{
    // The third argument maps field names to display titles; the key customfield1 is lower case
    // yet still applies to CustomField1, so the match ignores case.
    m_window->setDataSetFields(QStringLiteral("frxDBDataset1"),
                               {QStringLiteral("TBLID"), QStringLiteral("TICKETNUMBER"), QStringLiteral("CustomField1")},
                               {{QStringLiteral("TICKETNUMBER"), QStringLiteral("رقم البطاقة")},
                                {QStringLiteral("customfield1"), QStringLiteral("رقم الشحنة")}});
    settle();
    // Titles and column names are wrapped in Unicode first-strong-isolate and
    // pop-directional-isolate marks so that right-to-left titles and left-to-right names do not
    // reorder each other.
    const auto isolated = [](const QString& text) { return QChar(0x2068) + text + QChar(0x2069); };
    const struct Case {
        const char* field;
        QString shown;
    } cases[] = {
        {"TBLID", QStringLiteral("TBLID")},
        {"TICKETNUMBER", isolated(QStringLiteral("رقم البطاقة")) + QStringLiteral(" (") +
                             isolated(QStringLiteral("TICKETNUMBER")) + QStringLiteral(")")},
        {"CustomField1", isolated(QStringLiteral("رقم الشحنة")) + QStringLiteral(" (") +
                             isolated(QStringLiteral("CustomField1")) + QStringLiteral(")")},
    };
    QTreeWidgetItem* custom = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Each field is found by its full shown text, a single item per field.
        const QList<QTreeWidgetItem*> found = m_window->dataTree()->findItems(c.shown, Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        // The tooltip gives the bound expression with the column name, whatever the title.
        EXPECT_EQ(found.first()->toolTip(0), QStringLiteral("[frxDBDataset1.\"%1\"]").arg(QLatin1StringView(c.field)));
        // After the loop this holds the last case's item, the titled CustomField1.
        custom = found.first();
    }

    // Dragged as the tree hands it over: the column, bound on the band where it lands.
    const QModelIndex index = m_window->dataTree()->indexFromItem(custom);
    // The caller owns the data returned by QAbstractItemModel::mimeData, so it is held in a
    // unique_ptr.
    std::unique_ptr<QMimeData> mime(m_window->dataTree()->model()->mimeData({index}));
    ASSERT_NE(mime, nullptr);
    // The tree hands over the bound column expression, not the title.
    EXPECT_EQ(mime->text(), QStringLiteral("[frxDBDataset1.\"CustomField1\"]"));
    const QPoint target = canvas()->viewportRectOf(object(QStringLiteral("MasterData1"))).topLeft() + QPoint(300, 120);
    QDragEnterEvent enter(target, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(viewport(), &enter);
    QDropEvent drop(QPointF(target), Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(viewport(), &drop);
    // The canvas turns the tree's own mime data into a memo bound to the column.
    auto* memo = dynamic_cast<MemoView*>(canvas()->selection().value(0));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->dataSet(), QStringLiteral("frxDBDataset1"));
    EXPECT_EQ(memo->dataField(), QStringLiteral("CustomField1"));
}

} // namespace designertest
