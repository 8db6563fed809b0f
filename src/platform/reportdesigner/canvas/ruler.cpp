#include "platform/reportdesigner/canvas/ruler.h"

#include "platform/report/model/page.h"
#include "platform/reportdesigner/canvas/designcanvas.h"
#include "platform/reportdesigner/lengthunit.h"
#include "platform/reportdesigner/localedigits.h"

#include <QPainter>

#include <cmath>

namespace reportdesigner {

namespace {

constexpr int kThickness = 20;

// Tick spacing in engine units, how many ticks make a half and a whole labelled step, and how much
// of the unit one tick is.
struct Scale {
    double tick;
    int half;
    int whole;
};

Scale scaleOf(LengthUnit unit)
{
    switch (unit) {
    case LengthUnit::Millimetre:
    case LengthUnit::Centimetre:
        return {report::kUnitsPerMm, 5, 10};
    case LengthUnit::Inch:
        return {96.0 / 8, 4, 8};
    case LengthUnit::LayoutUnit:
        return {10, 5, 10};
    }
    return {report::kUnitsPerMm, 5, 10};
}

} // namespace

Ruler::Ruler(Qt::Orientation orientation, DesignCanvas* canvas, QWidget* parent)
    : QWidget(parent), m_orientation(orientation), m_canvas(canvas)
{
    setObjectName(orientation == Qt::Horizontal ? QStringLiteral("horizontalRuler") : QStringLiteral("verticalRuler"));
    // Measures the canvas, which is never mirrored; counting from the right is its own setting.
    setLayoutDirection(Qt::LeftToRight);
    connect(canvas, &DesignCanvas::viewportMoved, this, qOverload<>(&QWidget::update));
    connect(canvas, &DesignCanvas::zoomChanged, this, qOverload<>(&QWidget::update));
    connect(canvas, &DesignCanvas::preferencesChanged, this, qOverload<>(&QWidget::update));
    connect(canvas, &DesignCanvas::sheetChanged, this, qOverload<>(&QWidget::update));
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

QList<Ruler::Mark> Ruler::marks() const
{
    QList<Mark> result;
    const report::ReportPage* page = m_canvas->page();
    if (!page) {
        return result;
    }
    const bool horizontal = m_orientation == Qt::Horizontal;
    const bool fromRight = horizontal && m_canvas->rulersFromRight();
    const double marginStart = (horizontal ? page->leftMarginMm() : page->topMarginMm()) * report::kUnitsPerMm;
    const double sheetLength = horizontal ? page->sheetWidth() : page->sheetHeight();
    // The zero of the ruler, and the direction in which it counts on the sheet.
    const double origin = fromRight ? marginStart + page->contentWidth() : marginStart;
    const double direction = fromRight ? -1 : 1;
    const LengthUnit unit = m_canvas->lengthUnit();
    const Scale scale = scaleOf(unit);
    const double perTick = scale.tick / unitSize(unit);
    // Canvas viewport coordinates to ours: the canvas's viewport sits at our offset along the axis.
    const QPoint viewportOffset = m_canvas->viewport()->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0));
    const int extent = horizontal ? width() : height();
    // Millimetres do not convert exactly: a tick on the sheet's edge stays.
    constexpr double kSlack = 1e-6;
    const int first = int(std::ceil(-(fromRight ? sheetLength - origin : origin) / scale.tick - kSlack));
    const int last = int(std::floor((fromRight ? origin : sheetLength - origin) / scale.tick + kSlack));
    for (int i = first; i <= last; ++i) {
        const double units = origin + direction * i * scale.tick;
        const QPoint at = m_canvas->mapFromScene(horizontal ? QPointF(units, 0) : QPointF(0, units)) + viewportOffset;
        const int pos = horizontal ? at.x() : at.y();
        if (pos < 0 || pos > extent) {
            continue;
        }
        Mark mark;
        mark.position = pos;
        if (i % scale.whole == 0) {
            mark.length = kThickness - 4;
            const double value = i * perTick;
            mark.label = shownNumber(std::round(value * 1000) / 1000, -1, locale());
        } else {
            mark.length = i % scale.half == 0 ? kThickness / 2 : kThickness / 4;
        }
        result.append(mark);
    }
    return result;
}

void Ruler::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(240, 240, 240));
    painter.setPen(QColor(120, 120, 120));
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    const bool horizontal = m_orientation == Qt::Horizontal;
    const bool fromRight = horizontal && m_canvas->rulersFromRight();
    for (const Mark& mark : marks()) {
        if (horizontal) {
            painter.drawLine(mark.position, kThickness - mark.length, mark.position, kThickness);
            if (!mark.label.isEmpty()) {
                // Numbers sit on the side the ruler counts towards.
                const int width = painter.fontMetrics().horizontalAdvance(mark.label);
                painter.drawText(fromRight ? mark.position - 2 - width : mark.position + 2, 10, mark.label);
            }
        } else {
            painter.drawLine(kThickness - mark.length, mark.position, kThickness, mark.position);
            if (!mark.label.isEmpty()) {
                painter.drawText(2, mark.position + 10, mark.label);
            }
        }
    }
}

} // namespace reportdesigner
