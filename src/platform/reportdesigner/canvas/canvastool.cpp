#include "platform/reportdesigner/canvas/canvastool.h"

#include "platform/report/model/memoview.h"
#include "platform/report/model/page.h"
#include "platform/report/model/report.h"
#include "platform/reportdesigner/canvas/canvasitems.h"
#include "platform/reportdesigner/canvas/designcanvas.h"
#include "platform/reportdesigner/document/designdocument.h"
#include "platform/reportdesigner/designertexts.h"
#include "platform/reportdesigner/plaintextedit.h"
#include "platform/reportdesigner/canvas/designrender.h"
#include "platform/reportdesigner/canvas/samplevalues.h"
#include "platform/reportdesigner/canvas/selectiondrag.h"

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRubberBand>

#include <cmath>

namespace reportdesigner {

using namespace report;

namespace {

// Shift or Ctrl-click: in the selection when it was not, out of it when it was.
QStringList toggled(QStringList names, const QString& name)
{
    if (names.contains(name)) {
        names.removeAll(name);
    } else {
        names.append(name);
    }
    return names;
}

bool togglesSelection(const QMouseEvent* event)
{
    return event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
}

bool pastDragDistance(QPoint from, QPoint to)
{
    return (to - from).manhattanLength() >= QApplication::startDragDistance();
}

} // namespace

// ---- keys every tool shares

bool CanvasTool::keyPress(QKeyEvent* event)
{
    // The canvas may switch tools on the way: only locals after a command.
    DesignCanvas& canvas = m_canvas;
    const Qt::KeyboardModifiers mods = event->modifiers();
    const double step = (mods & (Qt::ControlModifier | Qt::AltModifier)) ? 1.0 : canvas.gridStep();
    double dx = 0;
    double dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    case Qt::Key_Escape:
        canvas.clearSelection();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (canvas.selectedNames().size() == 1) {
            if (auto* memo = dynamic_cast<MemoView*>(canvas.selection().value(0))) {
                canvas.beginTextEdit(memo);
                return true;
            }
        }
        return false;
    default:
        return false;
    }
    if (canvas.selectedNames().isEmpty()) {
        return false;
    }
    if (mods & Qt::ShiftModifier) {
        canvas.resizeSelection(dx, dy);
    } else {
        canvas.moveSelection(dx, dy);
    }
    return true;
}

void CanvasTool::pressAgain(QMouseEvent* event)
{
    DesignCanvas& canvas = m_canvas;
    canvas.dropTool();
    canvas.m_tool->mousePress(event);
}

// ---- select

void SelectTool::mousePress(QMouseEvent* event)
{
    DesignCanvas& canvas = m_canvas;
    const QPoint pressViewport = event->position().toPoint();
    const QPointF pressScene = canvas.mapToScene(pressViewport);
    const int handle = canvas.handleAt(pressViewport);
    if (handle >= 0) {
        canvas.setTool(std::make_unique<ResizeTool>(canvas, pressScene, handle));
        return;
    }
    const bool toggle = togglesSelection(event);
    QString pressedBand;
    // A press keeps a selected view under the pointer even below another, so that it can be
    // dragged and double-clicked; Shift or Ctrl picks the view drawn on top to toggle it.
    if (ObjectItem* hit = canvas.pickAt(pressScene, &pressedBand, !toggle)) {
        const QString name = hit->object()->name();
        if (toggle) {
            canvas.setSelectedNames(toggled(canvas.selectedNames(), name));
        } else if (!canvas.selectedNames().contains(name)) {
            canvas.setSelectedNames({name});
        }
        if (canvas.selectedNames().contains(name)) {
            canvas.setTool(std::make_unique<MoveTool>(canvas, pressViewport, pressScene));
        }
        return;
    }
    canvas.setTool(std::make_unique<RubberBandTool>(canvas, pressViewport, pressScene, toggle, pressedBand));
}

bool SelectTool::mouseMove(QMouseEvent* event)
{
    m_canvas.showHandleCursor(event->position().toPoint());
    return false;
}

// ---- move

MoveTool::MoveTool(DesignCanvas& canvas, QPoint pressViewport, QPointF pressScene)
    : CanvasTool(canvas), m_pressViewport(pressViewport), m_pressScene(pressScene)
{
}

void MoveTool::begin()
{
    m_moving = true;
    QList<ObjectItem*> items;
    const QList<ReportObject*> moving = topLevelOnly(m_canvas.selection());
    for (ReportObject* object : moving) {
        if (ObjectItem* item = m_canvas.itemOf(object)) {
            items.append(item);
        }
    }
    QList<QRectF> targets;
    if (m_canvas.preferences().guides) {
        // Every other view of the page, but not those that move along inside a moved one.
        for (const ObjectItem* item : m_canvas.m_items) {
            const ReportObject* object = item->object();
            bool carried = false;
            for (const ReportObject* up = object; up && !carried; up = up->parent()) {
                carried = moving.contains(up);
            }
            if (object->isView() && !carried) {
                targets.append(item->mapRectToScene(item->objectRect()));
            }
        }
    }
    // Guides catch within a few pixels on the screen, whatever the zoom.
    m_canvas.m_drag->setGuideTargets(targets, 5 / std::max(m_canvas.transform().m11(), 1e-6));
    m_canvas.m_drag->beginMove(m_pressScene, items);
}

void MoveTool::showGuides()
{
    DesignCanvas& canvas = m_canvas;
    if (!canvas.m_guideItem || !canvas.m_spacingItem) {
        return;
    }
    QPainterPath guides;
    for (const QLineF& line : canvas.m_drag->guideLines()) {
        guides.moveTo(line.p1());
        guides.lineTo(line.p2());
    }
    canvas.m_guideItem->setPath(guides);
    QPainterPath spacing;
    // Each gap: its line with short end bars.
    const double bar = 4 / std::max(canvas.transform().m11(), 1e-6);
    for (const QLineF& line : canvas.m_drag->spacingMarks()) {
        spacing.moveTo(line.p1());
        spacing.lineTo(line.p2());
        const QPointF across = line.dx() != 0 ? QPointF(0, bar) : QPointF(bar, 0);
        for (const QPointF& end : {line.p1(), line.p2()}) {
            spacing.moveTo(end - across);
            spacing.lineTo(end + across);
        }
    }
    canvas.m_spacingItem->setPath(spacing);
}

bool MoveTool::mouseMove(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (!m_moving) {
        if (!pastDragDistance(m_pressViewport, pos)) {
            return true;
        }
        begin();
    }
    if (m_canvas.m_drag->moveTo(m_canvas.mapToScene(pos))) {
        m_canvas.updateSelectionItems();
        showGuides();
    }
    return true;
}

void MoveTool::mouseRelease(QMouseEvent*)
{
    // This tool lives until the release is handled; the document's change may rebuild the scene.
    const std::unique_ptr<CanvasTool> self = m_canvas.setTool(std::make_unique<SelectTool>(m_canvas));
    if (m_moving) {
        finish();
    }
}

void MoveTool::cancel()
{
    SelectionDrag& drag = *m_canvas.m_drag;
    drag.setGuideTargets({}, 0);
    drag.clear();
    showGuides();
    if (m_moving) {
        // The items go back to where their objects are.
        m_canvas.placeItems();
        m_canvas.updateSelectionItems();
    }
}

void MoveTool::finish()
{
    DesignCanvas& canvas = m_canvas;
    SelectionDrag& drag = *canvas.m_drag;
    drag.setGuideTargets({}, 0);
    const QList<ObjectItem*> moved = drag.takeMoved();
    const QPointF delta = drag.moveDelta();
    drag.clear();
    showGuides();
    if (moved.isEmpty() || delta.isNull()) {
        return;
    }
    QList<ReportObject*> objects;
    for (ObjectItem* item : moved) {
        objects.append(item->object());
    }
    canvas.finishGesture(texts::stepMove(), canvas.selectedNames(), [&] {
        for (ReportObject* object : std::as_const(objects)) {
            if (!object->isBand()) {
                object->setLeft(object->left() + delta.x());
            }
            object->setTop(object->top() + delta.y());
        }
        // A view dropped over another band goes into that band.
        for (ReportObject* object : std::as_const(objects)) {
            if (!object->isView()) {
                continue;
            }
            const QPointF offset = object->parent() ? canvas.shownOffset(*object->parent()) : QPointF();
            ReportObject* target = canvas.containerAt(sheetRect(*object).center() + offset, object->kind());
            if (target && target != object->parent()) {
                ReportObject* placed = moveToParent(object, target);
                // It stays where it was dropped on the canvas, also where bands are drawn moved.
                const QPointF shift = offset - canvas.shownOffset(*target);
                placed->setLeft(placed->left() + shift.x());
                placed->setTop(placed->top() + shift.y());
            }
        }
    });
}

// ---- resize

ResizeTool::ResizeTool(DesignCanvas& canvas, QPointF pressScene, int handle) : CanvasTool(canvas)
{
    canvas.m_drag->beginResize(pressScene, handle, *canvas.selection().constFirst());
}

bool ResizeTool::mouseMove(QMouseEvent* event)
{
    DesignCanvas& canvas = m_canvas;
    ReportObject* object = canvas.selection().value(0);
    ObjectItem* item = canvas.itemOf(object);
    if (!object || !item) {
        return true;
    }
    // The object takes the new size while the gesture lasts so that it draws as it will be;
    // the document records the change when the button is released.
    const QPointF parentOrigin = item->parentItem() == canvas.m_pageItem ? marginOrigin(*canvas.page()) : QPointF();
    canvas.m_drag->resizeTo(canvas.mapToScene(event->position().toPoint()), *object, *item, parentOrigin);
    if (canvas.showsValues()) {
        // The views around it print elsewhere with the new size too.
        canvas.placeItems();
    }
    canvas.updateSelectionItems();
    return true;
}

void ResizeTool::mouseRelease(QMouseEvent*)
{
    const std::unique_ptr<CanvasTool> self = m_canvas.setTool(std::make_unique<SelectTool>(m_canvas));
    finish();
}

void ResizeTool::cancel()
{
    // Only an object still on the canvas is the one being resized; after a change of the template
    // under the gesture (an undo) the template is as the change left it.
    if (ReportObject* object = m_canvas.selection().value(0); object && m_canvas.itemOf(object)) {
        const QRectF start = m_canvas.m_drag->resizeStart();
        object->setGeometry(start.left(), start.top(), start.width(), start.height());
        m_canvas.placeItems();
        m_canvas.updateSelectionItems();
    }
    m_canvas.m_drag->clear();
}

void ResizeTool::finish()
{
    DesignCanvas& canvas = m_canvas;
    ReportObject* object = canvas.selection().value(0);
    if (!object) {
        return;
    }
    const QRectF start = canvas.m_drag->resizeStart();
    const QRectF final = canvas.m_drag->resizeRect();
    // Back to where the gesture started, so that the step records the whole change.
    object->setGeometry(start.left(), start.top(), start.width(), start.height());
    if (final == start) {
        canvas.rebuild();
        return;
    }
    canvas.finishGesture(texts::stepResize(), canvas.selectedNames(), [&] {
        if (object->isBand()) {
            object->setHeight(final.height());
        } else {
            object->setGeometry(final.left(), final.top(), final.width(), final.height());
        }
    });
}

// ---- rubber band

RubberBandTool::RubberBandTool(DesignCanvas& canvas, QPoint pressViewport, QPointF pressScene, bool toggle,
                               const QString& pressedBand)
    : CanvasTool(canvas), m_pressViewport(pressViewport), m_pressScene(pressScene),
      m_base(toggle ? canvas.selectedNames() : QStringList()), m_pressedBand(pressedBand)
{
    if (!toggle) {
        canvas.clearSelection();
    }
    m_rect = new QGraphicsRectItem;
    m_rect->setPen(QPen(kSelectionColor, 0, Qt::DashLine));
    m_rect->setBrush(QColor(0, 120, 215, 30));
    m_rect->setZValue(2000);
    m_rect->setRect(QRectF(m_pressScene, QSizeF(0, 0)));
    canvas.scene()->addItem(m_rect);
}

bool RubberBandTool::mouseMove(QMouseEvent* event)
{
    if (m_rect) {
        m_rect->setRect(QRectF(m_pressScene, m_canvas.mapToScene(event->position().toPoint())).normalized());
    }
    return true;
}

QRectF RubberBandTool::takeRect()
{
    QRectF area;
    if (m_rect) {
        area = m_rect->rect();
        m_canvas.scene()->removeItem(m_rect);
        delete m_rect;
        m_rect = nullptr;
    }
    return area;
}

void RubberBandTool::mouseRelease(QMouseEvent* event)
{
    DesignCanvas& canvas = m_canvas;
    const QRectF area = takeRect();
    const QStringList base = m_base;
    const QString pressedBand = m_pressedBand;
    const bool pulled = pastDragDistance(m_pressViewport, event->position().toPoint());
    canvas.setTool(std::make_unique<SelectTool>(canvas));
    if (!pulled) {
        // A click on a band's empty area selects the band.
        canvas.setSelectedNames(pressedBand.isEmpty() ? base : toggled(base, pressedBand));
        return;
    }
    QStringList names = base;
    for (ObjectItem* item : canvas.m_items) {
        const QString name = item->object()->name();
        if (item->object()->isView() && !names.contains(name) &&
            item->mapRectToScene(item->objectRect()).intersects(area)) {
            names.append(name);
        }
    }
    canvas.setSelectedNames(names);
}

void RubberBandTool::cancel()
{
    takeRect();
}

// ---- insert

InsertTool::InsertTool(DesignCanvas& canvas, ViewKind kind) : CanvasTool(canvas), m_kind(kind)
{
    canvas.viewport()->setCursor(Qt::CrossCursor);
}

InsertTool::~InsertTool()
{
    delete m_band;
}

void InsertTool::mousePress(QMouseEvent* event)
{
    m_pressed = true;
    m_pressViewport = event->position().toPoint();
    m_pressScene = m_canvas.mapToScene(m_pressViewport);
}

bool InsertTool::mouseMove(QMouseEvent* event)
{
    if (!m_pressed) {
        return false;
    }
    const QPoint pos = event->position().toPoint();
    if (!m_band && pastDragDistance(m_pressViewport, pos)) {
        m_band = new QRubberBand(QRubberBand::Rectangle, m_canvas.viewport());
        m_band->show();
    }
    if (m_band) {
        m_band->setGeometry(QRect(m_pressViewport, pos).normalized());
    }
    return true;
}

void InsertTool::mouseRelease(QMouseEvent* event)
{
    if (!m_pressed) {
        return;
    }
    // The tool ends here: only locals once the canvas has dropped it.
    DesignCanvas& canvas = m_canvas;
    const ViewKind kind = m_kind;
    const QPointF from = m_pressScene;
    const QPointF to = canvas.mapToScene(event->position().toPoint());
    const bool dragged = pastDragDistance(m_pressViewport, event->position().toPoint());
    canvas.dropTool();
    if (dragged) {
        canvas.insertView(kind, from, to);
    } else {
        canvas.insertView(kind, from);
    }
    emit canvas.insertFinished();
}

bool InsertTool::keyPress(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        return CanvasTool::keyPress(event);
    }
    DesignCanvas& canvas = m_canvas;
    canvas.dropTool();
    emit canvas.insertFinished();
    return true;
}

void InsertTool::cancel()
{
    delete m_band;
    m_canvas.viewport()->unsetCursor();
}

// ---- text editing in place

TextEditTool::TextEditTool(DesignCanvas& canvas, MemoView& memo) : CanvasTool(canvas), m_memoName(memo.name())
{
    auto* editor = new PlainTextEdit(canvas.viewport());
    editor->setObjectName(QStringLiteral("inPlaceTextEditor"));
    const Qt::LayoutDirection direction = editingDirection(memo);
    setTextDirection(editor, direction);
    editor->setPlainText(memo.text());
    QFont font = memoFont(memo);
    font.setPixelSize(std::max(6, int(std::lround(std::abs(memo.fontHeight()) * canvas.zoom()))));
    editor->setFont(font);
    QRect area = canvas.viewportRectOf(&memo);
    area.setHeight(std::max(area.height(), editor->fontMetrics().height() * 2 + 8));
    // Widened from the memo's side where its lines start, so that the text stays where it is.
    const int width = std::max(area.width(), 120);
    if (direction == Qt::RightToLeft) {
        area.setLeft(area.left() + area.width() - width);
    } else {
        area.setWidth(width);
    }
    editor->setGeometry(area);
    editor->installEventFilter(&canvas);
    editor->show();
    editor->setFocus();
    editor->selectAll();
    m_editor = editor;
}

TextEditTool::~TextEditTool()
{
    if (m_editor) {
        m_editor->removeEventFilter(&m_canvas);
        m_editor->deleteLater();
    }
}

bool TextEditTool::mouseMove(QMouseEvent* event)
{
    m_canvas.showHandleCursor(event->position().toPoint());
    return false;
}

bool TextEditTool::editorEvent(QEvent* event)
{
    DesignCanvas& canvas = m_canvas;
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            finish(false);
            canvas.setFocus();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & Qt::ControlModifier)) {
            finish(true);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        finish(true);
    }
    return false;
}

QString TextEditTool::closeEditor()
{
    // The editor goes first, so that nothing it does while closing comes back here.
    QPlainTextEdit* editor = m_editor;
    m_editor = nullptr;
    editor->removeEventFilter(&m_canvas);
    const QString text = editor->toPlainText();
    editor->hide();
    editor->deleteLater();
    return text;
}

void TextEditTool::cancel()
{
    if (m_editor) {
        closeEditor();
    }
}

void TextEditTool::finish(bool keep)
{
    DesignCanvas& canvas = m_canvas;
    if (!m_editor) {
        // Gone with the viewport: there is no text to keep.
        canvas.setTool(std::make_unique<SelectTool>(canvas));
        return;
    }
    // The keyboard goes back to the sheet, unless the editor was left for another field of the
    // window: that field keeps it (taking it back from inside the focus change would steal it).
    const QWidget* focus = QApplication::focusWidget();
    const bool leftForAnotherField = focus && focus != m_editor && focus->window() == canvas.window();
    const QString text = closeEditor();
    const QString memoName = m_memoName;
    canvas.setTool(std::make_unique<SelectTool>(canvas));
    if (!keep) {
        return;
    }
    auto* memo = dynamic_cast<MemoView*>(canvas.document()->report()->findObject(memoName));
    if (memo && memo->text() != text) {
        const QStringList selected = canvas.selectedNames();
        canvas.document()->change(texts::stepEditText(), [&] { memo->setText(text); });
        canvas.setSelectedNames(selected);
    }
    if (!leftForAnotherField) {
        canvas.setFocus();
    }
}

} // namespace reportdesigner
