/*
 * Draws a millimetre scale along one edge of the design canvas and repaints it whenever the
 * canvas's viewport moves or its zoom changes. Zero sits at the page's left or top margin, so the
 * sheet's margin reads as negative millimetres. Each millimetre is turned into scene units, mapped
 * through the canvas into this widget's coordinates and drawn as a tick. Every tenth millimetre
 * also gets a label in centimetres. With no page on the canvas, only the background is drawn.
 */
#include "platform/reportdesigner/ruler.h"

#include "platform/report/page.h"
#include "platform/reportdesigner/designcanvas.h"

#include <QPainter>

namespace reportdesigner {

namespace {

constexpr int kThickness = 20;

} // namespace

Ruler::Ruler(Qt::Orientation orientation, DesignCanvas* canvas, QWidget* parent)
    : QWidget(parent), m_orientation(orientation), m_canvas(canvas)
{
    setObjectName(orientation == Qt::Horizontal ? QStringLiteral("horizontalRuler") : QStringLiteral("verticalRuler"));
    // Tick positions depend on the canvas's scroll and zoom, so either signal must trigger a
    // repaint or the scale drifts away from the page.
    connect(canvas, &DesignCanvas::viewportMoved, this, qOverload<>(&QWidget::update));
    connect(canvas, &DesignCanvas::zoomChanged, this, qOverload<>(&QWidget::update));
    if (orientation == Qt::Horizontal) {
        setFixedHeight(kThickness);
    } else {
        setFixedWidth(kThickness);
    }
}

QSize Ruler::sizeHint() const
{
    return m_orientation == Qt::Horizontal ? QSize(200, kThickness) : QSize(kThickness, 200);
}

void Ruler::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(240, 240, 240));
    painter.setPen(QColor(120, 120, 120));
    const report::ReportPage* page = m_canvas->page();
    if (!page) {
        return;
    }
    const bool horizontal = m_orientation == Qt::Horizontal;
    // Scene x (or y) of the margin edge. Millimetre mm lies at originUnits + mm * kUnitsPerMm, so
    // mm = startMm lands on the sheet edge.
    const double originUnits =
        horizontal ? page->leftMarginMm() * report::kUnitsPerMm : page->topMarginMm() * report::kUnitsPerMm;
    const double lengthMm =
        horizontal ? page->sheetWidth() / report::kUnitsPerMm : page->sheetHeight() / report::kUnitsPerMm;
    const double startMm = -(horizontal ? page->leftMarginMm() : page->topMarginMm());
    // Canvas viewport coordinates to ours: the canvas's viewport sits at our offset along the axis.
    const QPoint viewportOffset = m_canvas->viewport()->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0));
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    // With a 10 mm margin on a 210 mm wide sheet, mm runs from -10 to 200 and covers the whole
    // sheet, edge to edge.
    for (int mm = int(std::ceil(startMm)); mm <= int(startMm + lengthMm); ++mm) {
        const double units = originUnits + mm * report::kUnitsPerMm;
        const QPoint at = m_canvas->mapFromScene(horizontal ? QPointF(units, 0) : QPointF(0, units)) + viewportOffset;
        const int pos = horizontal ? at.x() : at.y();
        // Millimetres scrolled outside the widget are skipped, not drawn.
        if (pos < 0 || pos > (horizontal ? width() : height())) {
            continue;
        }
        // Tick length is 16 px every 10 mm, 10 px every 5 mm, else 5 px. A negative multiple of
        // ten such as -10 also gives a remainder of 0 here.
        const int tick = mm % 10 == 0 ? kThickness - 4 : (mm % 5 == 0 ? kThickness / 2 : kThickness / 4);
        if (horizontal) {
            painter.drawLine(pos, kThickness - tick, pos, kThickness);
            if (mm % 10 == 0) {
                // The label is the centimetre count: mm 30 shows "3" and mm -10 shows "-1".
                painter.drawText(pos + 2, 10, QString::number(mm / 10));
            }
        } else {
            painter.drawLine(kThickness - tick, pos, kThickness, pos);
            if (mm % 10 == 0) {
                painter.drawText(2, pos + 10, QString::number(mm / 10));
            }
        }
    }
}

} // namespace reportdesigner
