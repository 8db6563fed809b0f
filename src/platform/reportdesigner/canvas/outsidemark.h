#pragma once
// Where a band or view lies beyond the sheet it is on, and the mark the canvas shows for it: the
// part beyond the sheet's edge hatched in red, with a tooltip on the whole object. Printing cuts
// that part off, so the sheet must say so as soon as a change of paper leaves something out.

#include <QGraphicsItem>
#include <QList>
#include <QRectF>
#include <QString>

namespace report {
class ReportPage;
}

namespace reportdesigner {

// The parts of a rectangle on the sheet (1/96 inch, from the sheet's top left corner) that lie
// beyond the sheet's edges: strips to its left, right, top and bottom, none overlapping. A flat
// rectangle (a line) gives flat strips. A roll grows with what prints on it, so nothing lies below
// a roll's sheet. Empty when the rectangle lies on the sheet.
QList<QRectF> partsBeyondSheet(const QRectF& onSheet, const report::ReportPage& page);

// The mark of one object: drawn over everything but the selection, taking no mouse button, with
// its tooltip over the object's whole rectangle.
class OutsideMarkItem final : public QGraphicsItem {
public:
    OutsideMarkItem(const QRectF& objectOnSheet, const QList<QRectF>& beyond, const QString& toolTip);
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    const QList<QRectF>& beyond() const { return m_beyond; }

private:
    QRectF m_object;
    QList<QRectF> m_beyond;
};

} // namespace reportdesigner
