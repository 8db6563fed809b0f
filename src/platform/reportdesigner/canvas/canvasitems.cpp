/*
 * Builds the design canvas scene. PageItem paints the sheet, a pale background form, a grid
 * limited to the exposed part of the content area and the margin outline. ObjectItem paints one
 * band or view: from its design text, or from the item print would make once CanvasValues are set,
 * and it then takes its size and place from the printed rectangle. SelectionItem draws dashed
 * outlines and, for a single selection, handles above everything. ObjectItem reads its
 * CanvasValues on every paint and bounds query, so the values must change only through setValues,
 * which warns the scene first.
 */
#include "platform/reportdesigner/canvas/canvasitems.h"

#include "platform/report/model/band.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/qrview.h"
#include "platform/report/model/page.h"
#include "platform/report/output/pagepainter.h"
#include "platform/report/model/view.h"
#include "platform/reportdesigner/canvas/designcanvas.h"
#include "platform/reportdesigner/canvas/designrender.h"
#include "platform/reportdesigner/document/editoperations.h"
#include "platform/report/model/imagedata.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace reportdesigner {

using namespace report;

// Margins are kept in millimetres; kUnitsPerMm turns them into canvas units.
QPointF marginOrigin(const ReportPage& page)
{
    return QPointF(page.leftMarginMm() * kUnitsPerMm, page.topMarginMm() * kUnitsPerMm);
}

QList<QPointF> handlePoints(const QRectF& r)
{
    // Corners sit at even indexes and edge midpoints at odd ones, in this fixed order;
    // SelectionItem's handle list holds indexes into it.
    return {r.topLeft(),     QPointF(r.center().x(), r.top()),    r.topRight(),   QPointF(r.right(), r.center().y()),
            r.bottomRight(), QPointF(r.center().x(), r.bottom()), r.bottomLeft(), QPointF(r.left(), r.center().y())};
}

// ---- page

PageItem::PageItem(const ReportPage* page, const DesignCanvas* canvas) : m_page(page), m_canvas(canvas)
{
    // Negative z keeps the sheet under every band and view item; the extended style option fills
    // in option->exposedRect, which paint uses to limit the grid.
    setZValue(-10);
    setFlag(ItemUsesExtendedStyleOption);
}

QRectF PageItem::boundingRect() const
{
    // The extra 4 units cover the shadow, which is drawn 3 units down and to the right of the
    // sheet.
    return QRectF(0, 0, m_page->sheetWidth() + 4, m_page->sheetHeight() + 4);
}

void PageItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    const QRectF sheet(0, 0, m_page->sheetWidth(), m_page->sheetHeight());
    painter->fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 60));
    painter->fillRect(sheet, Qt::white);
    if (const QImage& form = background(); !form.isNull()) {
        // The scanned form fills the sheet, paler than the objects laid over it.
        painter->save();
        painter->setOpacity(0.6);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(sheet, form);
        painter->restore();
    }
    const QPointF origin = marginOrigin(*m_page);
    const QRectF content(origin, QSizeF(m_page->contentWidth(), m_page->contentHeight()));
    if (m_canvas->isGridVisible()) {
        const double step = m_canvas->gridStep();
        // The grid step in screen pixels at the current zoom, from the horizontal scale of the
        // painter.
        const double pixels = step * painter->worldTransform().m11();
        // Below 5 pixels the dots would merge into a grey wash, so no grid is drawn; a step of
        // zero or less would never end the loops.
        if (step > 0 && pixels >= 5) {
            const QRectF area = content.intersected(option->exposedRect);
            QList<QPointF> points;
            // The first grid line at or after the exposed area, counted from the margin origin so
            // the dots line up with it: origin 20, step 5, area left 33 gives 20 + ceil(13/5)·5 =
            // 35.
            const double x0 = origin.x() + std::ceil((area.left() - origin.x()) / step) * step;
            const double y0 = origin.y() + std::ceil((area.top() - origin.y()) / step) * step;
            for (double y = y0; y <= area.bottom(); y += step) {
                for (double x = x0; x <= area.right(); x += step) {
                    points.append(QPointF(x, y));
                }
            }
            // A pen width of 0 is cosmetic, one pixel at any zoom.
            painter->setPen(QPen(QColor(170, 170, 170), 0));
            painter->drawPoints(points.constData(), int(points.size()));
        }
    }
    painter->setPen(QPen(QColor(180, 180, 200), 0, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(content);
}

const QImage& PageItem::background()
{
    const QByteArray& bytes = m_page->backgroundImage();
    // Compares the data pointer and size instead of the contents, so an unchanged shared byte
    // array skips the decode cheaply; empty bytes give a null image, which paint skips.
    if (bytes.constData() != m_backgroundBytes.constData() || bytes.size() != m_backgroundBytes.size()) {
        m_backgroundBytes = bytes;
        m_background = bytes.isEmpty() ? QImage() : decodeImageData(bytes);
    }
    return m_background;
}

// ---- band or view

ObjectItem::ObjectItem(ReportObject* object, QGraphicsItem* parent) : QGraphicsItem(parent), m_object(object)
{
    if (object->isView()) {
        // Dragging moves cached pictures instead of laying text out again.
        setCacheMode(DeviceCoordinateCache);
    }
}

void ObjectItem::setValues(CanvasValues* values)
{
    // Same values: no geometry notice and no repaint.
    if (values == m_values) {
        return;
    }
    // The bounds depend on the values (printed area, band growth), so the scene must be told
    // before they change.
    prepareGeometryChange();
    m_values = values;
    update();
}

const QString* ObjectItem::shownText() const
{
    if (!m_values || !m_object->isView()) {
        return nullptr;
    }
    const CanvasValues::Shown& shown = m_values->shown(static_cast<const View&>(*m_object));
    // A shown value that is not valid counts as none, and textShown falls back to the design text.
    return shown.valid ? &shown.text : nullptr;
}

QString ObjectItem::textShown() const
{
    if (const QString* value = shownText()) {
        return *value;
    }
    if (m_object->isMemo()) {
        // Without a shown value: a memo's design text, a QR object's own text, and an empty string
        // for any other view.
        return designText(static_cast<const MemoView&>(*m_object));
    }
    if (m_object->kind() == ObjectKind::Qr) {
        const auto& qr = static_cast<const QrView&>(*m_object);
        return qr.text();
    }
    return {};
}

const CanvasValues::Printed* ObjectItem::printed() const
{
    return m_values ? m_values->printed(*m_object) : nullptr;
}

void ObjectItem::setFindings(const QStringList& lines, bool error)
{
    if (lines == m_findings && error == m_findingError) {
        return;
    }
    m_findings = lines;
    m_findingError = error;
    update();
}

bool ObjectItem::isMarkedCut() const
{
    // Only memos carry the cut mark, and only while values are set.
    return m_values && m_object->isMemo() && m_values->shown(static_cast<const View&>(*m_object)).cut;
}

QRectF ObjectItem::objectRect() const
{
    if (const CanvasValues::Printed* shown = printed(); shown && m_object->isView()) {
        // With values, a view takes its printed size, which may be taller than designed when its
        // text grows.
        return QRectF(QPointF(0, 0), shown->rect.size());
    }
    // A band is as wide as bandWidth says; a view keeps its own width.
    const double width = m_object->isBand() ? bandWidth(static_cast<const Band&>(*m_object)) : m_object->width();
    return QRectF(0, 0, width, m_object->height());
}

QPointF ObjectItem::placedPos(QPointF parentOrigin) const
{
    if (const CanvasValues::Printed* shown = printed()) {
        // The printed area is on the sheet, where the page item stands.
        return parentItem() ? parentItem()->mapFromScene(shown->rect.topLeft()) : shown->rect.topLeft();
    }
    // Without a printed area: the designed left and top, relative to the parent's origin.
    return parentOrigin + QPointF(m_object->left(), m_object->top());
}

QRectF ObjectItem::boundingRect() const
{
    QRectF r = objectRect();
    if (m_object->isBand() && m_values) {
        // A band that grows with the values reaches down over the strip paintBand draws below it.
        r.setHeight(r.height() + m_values->growth(static_cast<const Band&>(*m_object)));
    }
    if (printed() && m_object->isView()) {
        // The frame width, at least 1, plus 2 leaves room for a frame drawn across the edge of the
        // rectangle.
        const double pad = std::max(static_cast<const View&>(*m_object).frameWidth(), 1.0) + 2;
        return r.adjusted(-pad, -pad, pad, pad);
    }
    if (m_object->isView()) {
        const auto& view = static_cast<const View&>(*m_object);
        // Only a QR symbol's bounds depend on its text; asked often, so memos skip the lookup.
        r = r.united(designBounds(view, view.kind() == ObjectKind::Qr ? shownText() : nullptr));
        const double pad = std::max(view.frameWidth(), 1.0) + 2;
        r.adjust(-pad, -pad, pad, pad);
    }
    return r;
}

QPainterPath ObjectItem::shape() const
{
    QPainterPath path;
    // Normalized so that a rectangle with a negative width or height still gives a usable hit
    // area.
    QRectF r = objectRect().normalized();
    // Thin objects (lines) stay easy to hit.
    if (r.width() < 4) {
        r.adjust(-2, 0, 2, 0);
    }
    if (r.height() < 4) {
        r.adjust(0, -2, 0, 2);
    }
    path.addRect(r);
    return path;
}

void ObjectItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_object->isBand()) {
        paintBand(*painter, static_cast<const Band&>(*m_object));
        // Findings are drawn after the content so their outline lies on top of it.
        paintFindings(*painter);
        return;
    }
    paintObject(painter);
    paintFindings(*painter);
}

void ObjectItem::paintFindings(QPainter& painter) const
{
    if (m_findings.isEmpty()) {
        return;
    }
    // A solid outline two pixels wide at every zoom, never printed.
    QPen pen(m_findingError ? kFindingErrorColor : kFindingWarningColor, 2);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(objectRect().normalized());
}

void ObjectItem::paintObject(QPainter* painter)
{
    const auto& view = static_cast<const View&>(*m_object);
    painter->save();
    if (!view.isVisible()) {
        // A hidden view stays on the canvas, faded, so it can still be found and edited.
        painter->setOpacity(0.35);
    }
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    const CanvasValues::Printed* shown = printed();
    if (shown && shown->item) {
        // Drawn as print draws it, from the item print would make, moved to the item's corner.
        painter->translate(-shown->rect.topLeft());
        // Only text, QR and image items are painted here; an item of any other kind draws nothing.
        if (const auto* text = std::get_if<TextItem>(&*shown->item)) {
            PagePainter::paintText(*painter, *text);
        } else if (const auto* qr = std::get_if<QrItem>(&*shown->item)) {
            PagePainter::paintQr(*painter, *qr);
        } else if (const auto* image = std::get_if<ImageItem>(&*shown->item)) {
            PagePainter::paintImage(*painter, *image);
        }
    } else {
        // With no printed item: the design drawing, with the shown text when there is one.
        paintView(*painter, view, shownText());
    }
    painter->restore();
    // The cut mark is drawn after restore so it is not faded with a hidden view; it returns early,
    // so no dotted frameless outline is drawn over it.
    if (isMarkedCut()) {
        // The value does not fit: a red outline and a corner flag, never printed.
        const QRectF r = objectRect();
        painter->setPen(QPen(kCutColor, 0, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r);
        // The flag is 8 units, shrunk to fit a small memo: a memo 5 wide and 20 high gets a 5-unit
        // flag.
        const double flag = std::min({8.0, r.width(), r.height()});
        painter->setPen(Qt::NoPen);
        painter->setBrush(kCutColor);
        // A triangle in the top right corner: the corner itself, a point `flag` to its left and
        // one `flag` below.
        painter->drawPolygon(QPolygonF({r.topRight(), r.topRight() - QPointF(flag, 0), r.topRight() + QPointF(0, flag)}));
        return;
    }
    if (view.frameLines() == 0 && view.kind() != ObjectKind::Line) {
        // Where a frameless object ends; not printed.
        painter->setPen(QPen(QColor(190, 190, 190), 0, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(objectRect());
    }
}

void ObjectItem::paintBand(QPainter& painter, const Band& band)
{
    const QRectF r = objectRect();
    // Data bands get a blue tint, other bands a warm grey.
    const QColor fill = band.isDataBand() ? QColor(236, 243, 252) : QColor(244, 244, 238);
    if (const double growth = m_values ? m_values->growth(band) : 0; growth > 0) {
        // How much taller the band prints with the values: a faint strip below its designed bottom.
        QColor faint = fill;
        faint.setAlpha(110);
        const QRectF grown(r.bottomLeft(), QSizeF(r.width(), growth));
        // The strip lies below r, so the band fill painted next does not cover it.
        painter.fillRect(grown, QBrush(faint.darker(108), Qt::BDiagPattern));
        painter.setPen(QPen(QColor(150, 160, 190, 140), 0, Qt::DotLine));
        painter.drawLine(grown.bottomLeft(), grown.bottomRight());
    }
    painter.fillRect(r, fill);
    painter.setPen(QPen(QColor(150, 160, 190), 0, Qt::DashLine));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(QColor(90, 100, 140));
    // The label is inset 2 units from the sides and 1 from the top, on a single line.
    painter.drawText(r.adjusted(2, 1, -2, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, bandLabel(band));
}

// ---- selection

SelectionItem::SelectionItem()
{
    // Above the page item and every object item.
    setZValue(1000);
}

void SelectionItem::setRects(const QList<QRectF>& rects, const QList<int>& handles)
{
    // The bounds come from the rectangles, so the scene is told before they change.
    prepareGeometryChange();
    m_rects = rects;
    m_handles = handles;
}

QRectF SelectionItem::boundingRect() const
{
    QRectF r;
    for (const QRectF& rect : m_rects) {
        r = r.united(rect.normalized());
    }
    // Room for the handles at the smallest zoom.
    return r.adjusted(-12, -12, 12, 12);
}

void SelectionItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const double scale = painter->worldTransform().m11();
    // Half a handle in scene units: kHandleSize is in screen pixels, so dividing by the zoom keeps
    // handles the same size on screen; at zoom 2 half is 1.75 units. A scale of zero or less
    // counts as 1.
    const double half = kHandleSize / 2.0 / (scale > 0 ? scale : 1);
    painter->setPen(QPen(kSelectionColor, 0, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    for (const QRectF& rect : m_rects) {
        painter->drawRect(rect);
    }
    // Handles are drawn only for a single selection; several selected objects get outlines alone.
    if (m_rects.size() == 1) {
        painter->setPen(QPen(kSelectionColor, 0));
        painter->setBrush(Qt::white);
        const QList<QPointF> points = handlePoints(m_rects.constFirst());
        for (int index : m_handles) {
            const QPointF p = points.at(index);
            painter->drawRect(QRectF(p.x() - half, p.y() - half, 2 * half, 2 * half));
        }
    }
}

} // namespace reportdesigner
