#pragma once
// Moving the selection and resizing one object with the mouse: the live geometry while the button is
// down. Positions follow the canvas's grid; the canvas turns the outcome into one change of the
// document when the button is released.

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>

#include <functional>

namespace report {
class ReportObject;
}

namespace reportdesigner {

class ObjectItem;

class SelectionDrag {
public:
    // snap: a coordinate on the grid (or as it is when snapping is off).
    explicit SelectionDrag(std::function<double(double)> snap) : m_snap(std::move(snap)) {}

    // Guides for the next move: scene rectangles of the other views, whose edges and centres the
    // moved views snap to when within `threshold` scene units. No targets: no guides.
    void setGuideTargets(const QList<QRectF>& targets, double threshold);
    // Moving the items of the selected objects (top level only) from a press at a scene point.
    void beginMove(QPointF pressScene, const QList<ObjectItem*>& items);
    // Places the items for the pointer at scenePos: the first lands on the grid, the others keep
    // their distance to it, bands only move up and down. Views near another view's edge or centre
    // snap to it instead (a guide line shows it), or, between two neighbours, to equal gaps on both
    // sides (spacing marks show them). False when there is nothing to move.
    bool moveTo(QPointF scenePos);
    // Scene lines to draw for the last move: the guides, and the equal gaps.
    const QList<QLineF>& guideLines() const { return m_guides; }
    const QList<QLineF>& spacingMarks() const { return m_spacings; }
    // The moved items (the move ends) and how far they went.
    QList<ObjectItem*> takeMoved();
    QPointF moveDelta() const { return m_moveDelta; }

    // Resizing an object by one of its handles (see handlePoints) from a press at a scene point.
    void beginResize(QPointF pressScene, int handle, const report::ReportObject& object);
    // Gives the object the size for the pointer at scenePos, so that it draws as it will be, and
    // places its item; parentOrigin is where the object's coordinates start in the item's parent.
    void resizeTo(QPointF scenePos, report::ReportObject& object, ObjectItem& item, QPointF parentOrigin);
    // The object's rectangle (in its parent's coordinates) when the gesture began, and now.
    QRectF resizeStart() const { return m_resizeStart; }
    QRectF resizeRect() const { return m_resizeRect; }

    void clear();

private:
    // Snaps one axis of the moved bounds; returns the offset to add to the raw move.
    double guideAxis(const QRectF& moved, bool horizontal, bool& snapped);
    QRectF resizedRect(QPointF scenePos, const report::ReportObject& object) const;

    std::function<double(double)> m_snap;
    QPointF m_pressScene;
    QList<ObjectItem*> m_moving;
    QList<QPointF> m_movingStart;
    QPointF m_moveDelta;
    QRectF m_startBounds;
    QList<QRectF> m_targets;
    double m_threshold = 0;
    QList<QLineF> m_guides;
    QList<QLineF> m_spacings;
    int m_handle = -1;
    QRectF m_resizeStart;
    QRectF m_resizeRect;
};

} // namespace reportdesigner
