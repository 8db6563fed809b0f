#include "platform/reportdesigner/canvas/outsidemark.h"

#include "platform/report/model/page.h"

#include <QPainter>

#include <algorithm>

namespace reportdesigner {

namespace {

// Below this (1/96 inch) an edge counts as on the sheet: geometry in millimetres does not convert
// exactly.
constexpr double kTolerance = 0.01;

const QColor kOutsideColor(220, 30, 30);

// A flat rectangle still has a place to hit and to see.
QRectF thickened(QRectF r, double by)
{
    if (r.width() < by) {
        r.adjust(-by / 2, 0, by / 2, 0);
    }
    if (r.height() < by) {
        r.adjust(0, -by / 2, 0, by / 2);
    }
    return r;
}

} // namespace

QList<QRectF> partsBeyondSheet(const QRectF& onSheet, const report::ReportPage& page)
{
    const QRectF r = onSheet.normalized();
    const double width = page.sheetWidth();
    const double height = page.sheetHeight();
    QList<QRectF> parts;
    if (r.left() < -kTolerance) {
        parts.append(QRectF(QPointF(r.left(), r.top()), QPointF(std::min(r.right(), 0.0), r.bottom())));
    }
    if (r.right() > width + kTolerance) {
        parts.append(QRectF(QPointF(std::max(r.left(), width), r.top()), QPointF(r.right(), r.bottom())));
    }
    // Above and below, only across the sheet's width: the side strips hold the corners.
    const double across0 = std::max(r.left(), 0.0);
    const double across1 = std::min(r.right(), width);
    if (across1 < across0) {
        return parts;
    }
    if (r.top() < -kTolerance) {
        parts.append(QRectF(QPointF(across0, r.top()), QPointF(across1, std::min(r.bottom(), 0.0))));
    }
    if (!page.isRoll() && r.bottom() > height + kTolerance) {
        parts.append(QRectF(QPointF(across0, std::max(r.top(), height)), QPointF(across1, r.bottom())));
    }
    return parts;
}

OutsideMarkItem::OutsideMarkItem(const QRectF& objectOnSheet, const QList<QRectF>& beyond, const QString& toolTip)
    : m_object(objectOnSheet.normalized()), m_beyond(beyond)
{
    // Over the objects, under the selection's outlines and handles.
    setZValue(900);
    setAcceptedMouseButtons(Qt::NoButton);
    setToolTip(toolTip);
}

QRectF OutsideMarkItem::boundingRect() const
{
    QRectF r = thickened(m_object, 4);
    for (const QRectF& part : m_beyond) {
        r = r.united(thickened(part, 4));
    }
    return r.adjusted(-2, -2, 2, 2);
}

QPainterPath OutsideMarkItem::shape() const
{
    QPainterPath path;
    path.addRect(thickened(m_object, 4));
    return path;
}

void OutsideMarkItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // Never printed: the part print cuts off, hatched, and its edge.
    painter->save();
    QPen pen(kOutsideColor, 2);
    pen.setCosmetic(true);
    painter->setPen(pen);
    QBrush hatch(kOutsideColor, Qt::BDiagPattern);
    hatch.setTransform(QTransform::fromScale(1 / std::max(painter->worldTransform().m11(), 1e-6),
                                             1 / std::max(painter->worldTransform().m22(), 1e-6)));
    painter->setBrush(hatch);
    for (const QRectF& part : m_beyond) {
        if (part.width() < 1 || part.height() < 1) {
            painter->drawLine(part.topLeft(), part.bottomRight());
        } else {
            painter->drawRect(part);
        }
    }
    painter->restore();
}

} // namespace reportdesigner
