/*
 * Holds the state of one mouse drag on the canvas: either moving the selected items or resizing
 * one object by a handle. beginMove records the press point and each item's start position, and
 * moveTo applies one snapped delta to all of them. takeMoved hands the items back and ends the
 * move. beginResize stores the object's start rectangle, and each resizeTo recomputes it from the
 * press point and writes it into the object and its item.
 */
#include "platform/reportdesigner/selectiondrag.h"

#include "platform/report/reportobject.h"
#include "platform/reportdesigner/canvasitems.h"

#include <algorithm>

namespace reportdesigner {

using namespace report;

namespace {

constexpr double kMinSize = 2;

} // namespace

void SelectionDrag::beginMove(QPointF pressScene, const QList<ObjectItem*>& items)
{
    m_pressScene = pressScene;
    m_moving = items;
    m_movingStart.clear();
    for (const ObjectItem* item : items) {
        m_movingStart.append(item->pos());
    }
    m_moveDelta = QPointF();
}

// Returns false when no move is in progress. Every call measures from the press point and the
// recorded start positions, so earlier calls never build up rounding.
bool SelectionDrag::moveTo(QPointF scenePos)
{
    if (m_moving.isEmpty()) {
        return false;
    }
    const QPointF raw = scenePos - m_pressScene;
    const ReportObject* anchor = m_moving.constFirst()->object();
    // Only the first item is snapped, and the others keep their offsets to it. Example: anchor
    // left 10 and raw x 7.4; if m_snap(17.4) gives 15, every item moves 5.
    const double dx = anchor->isBand() ? 0 : m_snap(anchor->left() + raw.x()) - anchor->left();
    const double dy = m_snap(anchor->top() + raw.y()) - anchor->top();
    m_moveDelta = QPointF(dx, dy);
    for (qsizetype i = 0; i < m_moving.size(); ++i) {
        const bool band = m_moving.at(i)->object()->isBand();
        // Bands move only vertically, wherever they are in the selection.
        m_moving.at(i)->setPos(m_movingStart.at(i) + QPointF(band ? 0 : dx, dy));
    }
    return true;
}

// Swapping leaves m_moving empty, so a later moveTo returns false until the next beginMove.
// m_moveDelta is kept.
QList<ObjectItem*> SelectionDrag::takeMoved()
{
    QList<ObjectItem*> moved;
    moved.swap(m_moving);
    m_movingStart.clear();
    return moved;
}

void SelectionDrag::beginResize(QPointF pressScene, int handle, const ReportObject& object)
{
    m_pressScene = pressScene;
    m_handle = handle;
    m_resizeStart = QRectF(object.left(), object.top(), object.width(), object.height());
    m_resizeRect = m_resizeStart;
}

QRectF SelectionDrag::resizedRect(QPointF scenePos, const ReportObject& object) const
{
    const QPointF delta = scenePos - m_pressScene;
    double left = m_resizeStart.left();
    double top = m_resizeStart.top();
    double right = m_resizeStart.right();
    double bottom = m_resizeStart.bottom();
    // Handles go clockwise from the top-left: 0 top-left, 1 top, 2 top-right, 3 right, 4
    // bottom-right, 5 bottom, 6 bottom-left, 7 left. Each moves the edges it touches, and any
    // other value (such as -1 after clear) moves none.
    const bool moveLeft = m_handle == 0 || m_handle == 6 || m_handle == 7;
    const bool moveRight = m_handle == 2 || m_handle == 3 || m_handle == 4;
    const bool moveTop = m_handle == 0 || m_handle == 1 || m_handle == 2;
    const bool moveBottom = m_handle == 4 || m_handle == 5 || m_handle == 6;
    // A line may shrink to a point in one direction: that is how it is horizontal or vertical.
    const double minimum = object.kind() == ObjectKind::Line ? 0 : kMinSize;
    // The moved edge is snapped, then held at least minimum away from the opposite edge. Dragging
    // the left edge past right - 2 stops it there, leaving a width of 2.
    if (moveLeft) {
        left = std::min(m_snap(left + delta.x()), right - minimum);
    }
    if (moveRight) {
        right = std::max(m_snap(right + delta.x()), left + minimum);
    }
    if (moveTop) {
        top = std::min(m_snap(top + delta.y()), bottom - minimum);
    }
    if (moveBottom) {
        bottom = std::max(m_snap(bottom + delta.y()), top + minimum);
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// parentOrigin is the scene position of the object's parent, because the object's left and top are
// added to it to place the item.
void SelectionDrag::resizeTo(QPointF scenePos, ReportObject& object, ObjectItem& item, QPointF parentOrigin)
{
    m_resizeRect = resizedRect(scenePos, object);
    item.geometryChanging();
    // A band keeps its position and width, and takes only the new height.
    if (object.isBand()) {
        object.setHeight(m_resizeRect.height());
    } else {
        object.setGeometry(m_resizeRect.left(), m_resizeRect.top(), m_resizeRect.width(), m_resizeRect.height());
    }
    item.setPos(parentOrigin + QPointF(object.left(), object.top()));
    item.update();
}

// m_resizeRect is left as it was, and handle -1 makes resizedRect move no edge.
void SelectionDrag::clear()
{
    m_moving.clear();
    m_movingStart.clear();
    m_moveDelta = QPointF();
    m_handle = -1;
}

} // namespace reportdesigner
