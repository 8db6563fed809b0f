#pragma once
// The common part of every object that draws on a page: an optional frame and fill.

#include "platform/report/model/reportobject.h"

#include <QColor>

namespace report {

class View : public ReportObject {
public:
    enum FrameLine { FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };
    // How the view moves when a view above it in its band prints taller than designed: when it lies
    // anywhere below the grown view's designed bottom (a row of caption and value memos stays a row),
    // only when it also lies under the grown view's printed width, or not at all.
    enum class ShiftMode { WhenBelow, WhenOverlapped, Never };

    using ReportObject::ReportObject;

    // Which sides of the frame are drawn (FrameLine flags).
    int frameLines() const { return m_frameLines; }
    void setFrameLines(int lines) { m_frameLines = lines & FrameAll; }
    double frameWidth() const { return m_frameWidth; }
    void setFrameWidth(double width) { m_frameWidth = width; }
    QColor frameColor() const { return m_frameColor; }
    void setFrameColor(const QColor& color) { m_frameColor = color; }
    // An invalid colour means no fill.
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor& color) { m_fillColor = color; }
    // A hidden view stays in the template but prints nothing.
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    ShiftMode shiftMode() const { return m_shiftMode; }
    void setShiftMode(ShiftMode mode) { m_shiftMode = mode; }

private:
    int m_frameLines = 0;
    double m_frameWidth = 1;
    QColor m_frameColor = QColor(Qt::black);
    QColor m_fillColor;
    bool m_visible = true;
    ShiftMode m_shiftMode = ShiftMode::WhenBelow;
};

} // namespace report
