/*
 * Tracks one mouse gesture at a time: beginMove or beginResize records the press point and the
 * starting geometry, then each moveTo or resizeTo works from the whole pointer travel since the
 * press, not from the previous step, so snapping never builds up rounding. A move snaps the first
 * item through the snap function and shifts every other item by the same delta. When only views
 * move and guide targets are set, guideAxis may override the grid on each axis and records the
 * guide lines and spacing marks the canvas draws. A resize writes the new rectangle straight into
 * the object so it draws at its live size. takeMoved or clear ends the gesture.
 */
#include "platform/reportdesigner/canvas/selectiondrag.h"

#include "platform/report/model/reportobject.h"
#include "platform/reportdesigner/canvas/canvasitems.h"

#include <algorithm>
#include <cmath>

namespace reportdesigner {

using namespace report;

namespace {

// Smallest width or height a resize leaves on anything but a line; a handle dragged past the
// opposite edge stops this far short of it.
constexpr double kMinSize = 2;

} // namespace

// Stored by value and used from the next moveTo on; an empty list turns guides off in moveTo.
void SelectionDrag::setGuideTargets(const QList<QRectF>& targets, double threshold)
{
    m_targets = targets;
    m_threshold = threshold;
}

// Starts from a null QRectF, whose union with the first rectangle is that rectangle, so
// m_startBounds becomes the scene bounds of all moving objects; moveTo translates these bounds by
// the pointer travel to find guides.
void SelectionDrag::beginMove(QPointF pressScene, const QList<ObjectItem*>& items)
{
    m_pressScene = pressScene;
    m_moving = items;
    m_movingStart.clear();
    m_startBounds = QRectF();
    for (const ObjectItem* item : items) {
        m_movingStart.append(item->pos());
        m_startBounds = m_startBounds.united(item->mapRectToScene(item->objectRect()));
    }
    m_moveDelta = QPointF();
    m_guides.clear();
    m_spacings.clear();
}

// The lambdas let one body serve both axes: for horizontal, low/high are left/right and "across"
// is top/bottom; for vertical the roles swap.
double SelectionDrag::guideAxis(const QRectF& moved, bool horizontal, bool& snapped)
{
    const auto low = [horizontal](const QRectF& r) { return horizontal ? r.left() : r.top(); };
    const auto high = [horizontal](const QRectF& r) { return horizontal ? r.right() : r.bottom(); };
    // Across the axis: whether two rectangles share a row (for horizontal gaps) or a column.
    const auto acrossOverlap = [horizontal](const QRectF& a, const QRectF& b) {
        return horizontal ? a.top() < b.bottom() && b.top() < a.bottom() : a.left() < b.right() && b.left() < a.right();
    };
    const auto line = [horizontal](double at, double from, double to) {
        return horizontal ? QLineF(at, from, at, to) : QLineF(from, at, to, at);
    };
    const auto acrossLow = [horizontal](const QRectF& r) { return horizontal ? r.top() : r.left(); };
    const auto acrossHigh = [horizontal](const QRectF& r) { return horizontal ? r.bottom() : r.right(); };

    // Edges and centres first: the nearest pair within reach wins.
    const double mine[3] = {low(moved), (low(moved) + high(moved)) / 2, high(moved)};
    // best starts just above the threshold so a distance equal to it still wins the strict
    // comparison; each target's low edge, centre and high edge are compared with the moved bounds'
    // three. Example: threshold 4, moved left 103, target right 100: distance 3, offset −3.
    double best = m_threshold + 1e-9;
    double offset = 0;
    for (const QRectF& target : std::as_const(m_targets)) {
        const double theirs[3] = {low(target), (low(target) + high(target)) / 2, high(target)};
        for (double m : mine) {
            for (double t : theirs) {
                if (std::abs(t - m) < best) {
                    best = std::abs(t - m);
                    offset = t - m;
                }
            }
        }
    }
    // After the shift, each target edge or centre that now coincides (within 1e-6) with one of the
    // placed rectangle's gets a guide line spanning both rectangles across the axis, so one snap
    // can draw several guides.
    if (best <= m_threshold) {
        snapped = true;
        const QRectF placed = horizontal ? moved.translated(offset, 0) : moved.translated(0, offset);
        const double placedEdges[3] = {low(placed), (low(placed) + high(placed)) / 2, high(placed)};
        for (const QRectF& target : std::as_const(m_targets)) {
            const double theirs[3] = {low(target), (low(target) + high(target)) / 2, high(target)};
            for (double m : placedEdges) {
                for (double t : theirs) {
                    if (std::abs(t - m) < 1e-6) {
                        m_guides.append(line(t, std::min(acrossLow(placed), acrossLow(target)),
                                             std::max(acrossHigh(placed), acrossHigh(target))));
                    }
                }
            }
        }
        return offset;
    }

    // Between two neighbours in the same row (column): equal gaps on both sides.
    const QRectF* before = nullptr;
    const QRectF* after = nullptr;
    // Only targets that overlap the moved bounds across the axis count as neighbours; the one
    // ending nearest before it and the one starting nearest after it are kept, each allowed to
    // reach up to the threshold into the moved bounds.
    for (const QRectF& target : std::as_const(m_targets)) {
        if (!acrossOverlap(target, moved)) {
            continue;
        }
        if (high(target) <= low(moved) + m_threshold && (!before || high(target) > high(*before))) {
            before = &target;
        } else if (low(target) >= high(moved) - m_threshold && (!after || low(target) < low(*after))) {
            after = &target;
        }
    }
    // Equal spacing needs a neighbour on both sides; returning 0 with snapped still false leaves
    // this axis to the grid.
    if (!before || !after) {
        return 0;
    }
    const double gapBefore = low(moved) - high(*before);
    const double gapAfter = low(*after) - high(moved);
    // Example: gap before 10, gap after 16, threshold 4: the difference 6 is within 8, so offset
    // is 3 and both gaps become 13.
    if (std::abs(gapBefore - gapAfter) > 2 * m_threshold) {
        return 0;
    }
    snapped = true;
    offset = (gapAfter - gapBefore) / 2;
    // The marks lie on the line through the moved bounds' centre, one per gap, drawn with the
    // bounds already shifted by offset.
    const double across = horizontal ? moved.center().y() : moved.center().x();
    const auto gap = [horizontal, across](double from, double to) {
        return horizontal ? QLineF(from, across, to, across) : QLineF(across, from, across, to);
    };
    m_spacings.append(gap(high(*before), low(moved) + offset));
    m_spacings.append(gap(high(moved) + offset, low(*after)));
    return offset;
}

// The anchor's model position is not changed during a move (only item positions are), so anchor
// position plus raw travel, snapped, minus anchor position gives a grid-aligned delta. If snap
// rounds to multiples of 8, a left of 20 dragged by 7 snaps to 24: dx 4. Bands get dx 0.
bool SelectionDrag::moveTo(QPointF scenePos)
{
    if (m_moving.isEmpty()) {
        return false;
    }
    const QPointF raw = scenePos - m_pressScene;
    const ReportObject* anchor = m_moving.constFirst()->object();
    double dx = anchor->isBand() ? 0 : m_snap(anchor->left() + raw.x()) - anchor->left();
    double dy = m_snap(anchor->top() + raw.y()) - anchor->top();
    m_guides.clear();
    m_spacings.clear();
    const bool viewsOnly = std::none_of(m_moving.cbegin(), m_moving.cend(),
                                        [](const ObjectItem* item) { return item->object()->isBand(); });
    // Guides apply only to moves without bands and with targets; on an axis where a guide or an
    // equal gap catches, the delta is the raw travel plus the guide offset, ignoring the grid,
    // while the other axis keeps its grid delta.
    if (viewsOnly && !m_targets.isEmpty()) {
        // Guides take over from the grid on the axis where they catch.
        const QRectF moved = m_startBounds.translated(raw);
        bool snappedX = false;
        bool snappedY = false;
        const double offsetX = guideAxis(moved, true, snappedX);
        const double offsetY = guideAxis(moved, false, snappedY);
        if (snappedX) {
            dx = raw.x() + offsetX;
        }
        if (snappedY) {
            dy = raw.y() + offsetY;
        }
    }
    m_moveDelta = QPointF(dx, dy);
    // Positions are set from the starting positions each time, so repeated calls with the same
    // pointer give the same result.
    for (qsizetype i = 0; i < m_moving.size(); ++i) {
        const bool band = m_moving.at(i)->object()->isBand();
        m_moving.at(i)->setPos(m_movingStart.at(i) + QPointF(band ? 0 : dx, dy));
    }
    return true;
}

// Swapping leaves m_moving empty, so moveTo returns false until the next beginMove; moveDelta
// stays readable after the move ends.
QList<ObjectItem*> SelectionDrag::takeMoved()
{
    QList<ObjectItem*> moved;
    moved.swap(m_moving);
    m_movingStart.clear();
    return moved;
}

// Keeps the object's own rectangle in its parent's coordinates; resizedRect adds the pointer
// travel measured in scene units straight to these edges.
void SelectionDrag::beginResize(QPointF pressScene, int handle, const ReportObject& object)
{
    m_pressScene = pressScene;
    m_handle = handle;
    m_resizeStart = QRectF(object.left(), object.top(), object.width(), object.height());
    m_resizeRect = m_resizeStart;
}

// Handles 0–7 go clockwise from the top-left corner (0 top-left, 1 top, 2 top-right, 3 right, 4
// bottom-right, 5 bottom, 6 bottom-left, 7 left), as the four flags read them; handle −1 moves no
// edge. Each moved edge is snapped, then clamped to stay at least minimum from the opposite edge,
// so the rectangle never turns inside out. Example: left 90, right 100, left handle dragged +20:
// left = min(110, 98) = 98.
QRectF SelectionDrag::resizedRect(QPointF scenePos, const ReportObject& object) const
{
    const QPointF delta = scenePos - m_pressScene;
    double left = m_resizeStart.left();
    double top = m_resizeStart.top();
    double right = m_resizeStart.right();
    double bottom = m_resizeStart.bottom();
    const bool moveLeft = m_handle == 0 || m_handle == 6 || m_handle == 7;
    const bool moveRight = m_handle == 2 || m_handle == 3 || m_handle == 4;
    const bool moveTop = m_handle == 0 || m_handle == 1 || m_handle == 2;
    const bool moveBottom = m_handle == 4 || m_handle == 5 || m_handle == 6;
    // A line may shrink to a point in one direction: that is how it is horizontal or vertical.
    const double minimum = object.kind() == ObjectKind::Line ? 0 : kMinSize;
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

// A band takes only the new height; any other object takes the whole rectangle. The item is then
// placed from the object's stored left and top.
void SelectionDrag::resizeTo(QPointF scenePos, ReportObject& object, ObjectItem& item, QPointF parentOrigin)
{
    m_resizeRect = resizedRect(scenePos, object);
    item.geometryChanging();
    if (object.isBand()) {
        object.setHeight(m_resizeRect.height());
    } else {
        object.setGeometry(m_resizeRect.left(), m_resizeRect.top(), m_resizeRect.width(), m_resizeRect.height());
    }
    item.setPos(parentOrigin + QPointF(object.left(), object.top()));
    item.update();
}

// Ends either gesture: handle −1 makes resizedRect move no edge. Guide targets, start bounds and
// the resize rectangles are kept.
void SelectionDrag::clear()
{
    m_guides.clear();
    m_spacings.clear();
    m_moving.clear();
    m_movingStart.clear();
    m_moveDelta = QPointF();
    m_handle = -1;
}

} // namespace reportdesigner
