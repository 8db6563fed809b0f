#pragma once
// A straight line from the object's top left corner to its bottom right corner (a width or height of
// 0 gives a vertical or horizontal line).

#include "platform/report/model/view.h"

namespace report {

class LineView : public View {
public:
    using View::View;
    ObjectKind kind() const override { return ObjectKind::Line; }

    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width) { m_lineWidth = width; }
    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }

private:
    double m_lineWidth = 1;
    QColor m_color = QColor(Qt::black);
};

} // namespace report
