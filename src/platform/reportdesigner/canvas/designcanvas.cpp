/*
 * Shows one page of the report being designed as a graphics scene and lets the user work on it.
 * rebuild() makes one ObjectItem per object of the shown page, depth first, under a page item, and
 * placeItems() puts each item where its object is drawn, laid out by the values view when one is
 * set. The selection is kept as object names in m_selected and resolved against the report on each
 * use, so it outlives a rebuild whenever the objects are still there. Mouse and key events go to
 * the current tool in m_tool first, and only what it leaves goes to QGraphicsView. Zoom, grid
 * snapping, findings marks and marks for parts beyond the sheet are kept here too.
 */
#include "platform/reportdesigner/canvas/designcanvas.h"
#include "common/textutil.h"

#include "platform/report/model/band.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/page.h"
#include "platform/report/model/report.h"
#include "platform/reportdesigner/canvas/canvasitems.h"
#include "platform/reportdesigner/canvas/canvastool.h"
#include "platform/reportdesigner/canvas/outsidemark.h"
#include "platform/reportdesigner/document/designdocument.h"
#include "platform/reportdesigner/designertexts.h"
#include "platform/reportdesigner/canvas/designrender.h"
#include "platform/reportdesigner/canvas/samplevalues.h"
#include "platform/reportdesigner/canvas/selectiondrag.h"

#include <QContextMenuEvent>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <cmath>

namespace reportdesigner {

using namespace report;

namespace {

// Scene units added on every side of the sheet in the scene rectangle; fitWidth and fitPage count
// it too, so the margin stays visible after fitting.
constexpr double kSceneMargin = 40;
// The strip at the top of a band that grabs the band itself; elsewhere a press starts a rubber band.
constexpr double kBandGrip = 12;

} // namespace

// The drag helper snaps through snap(), so it follows the grid settings that are current at each
// move, not those at construction.
DesignCanvas::DesignCanvas(DesignDocument* document, const DesignerSettings& settings, QWidget* parent)
    : QGraphicsView(parent), m_document(document), m_scene(new QGraphicsScene(this)),
      m_drag(std::make_unique<SelectionDrag>([this](double value) { return snap(value); })),
      m_tool(std::make_unique<SelectTool>(*this))
{
    setObjectName(QStringLiteral("designCanvas"));
    setScene(m_scene);
    // A picture of the sheet, which a right-to-left interface does not mirror; its scroll bars
    // follow the interface (the vertical one on the left, the horizontal one starting from the
    // sheet's right-hand side, where Arabic lines start).
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setRenderHint(QPainter::Antialiasing, false);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    setSettings(settings);
    // Any change of the document rebuilds the whole scene (see onContentChanged).
    connect(m_document, &DesignDocument::contentChanged, this, &DesignCanvas::onContentChanged);
    // Range changes report viewportMoved as well as real scrolls (scrollContentsBy), so whatever
    // follows the viewport also hears of a resized or zoomed scene.
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &DesignCanvas::viewportMoved);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &DesignCanvas::viewportMoved);
    // The transform is set before the first rebuild, so the tools' pixel-to-scene conversions hold
    // from the first gesture.
    applyTransform();
    rebuild();
}

DesignCanvas::~DesignCanvas()
{
    // An open editor lets go of the canvas before the canvas goes.
    m_tool.reset();
}

void DesignCanvas::setSettings(const DesignerSettings& settings)
{
    m_settings = settings;
    // A step that is not positive falls back to 8, for example 0 gives 8; setGridStep instead
    // ignores such a value and keeps the old step.
    m_gridStep = settings.gridStep > 0 ? settings.gridStep : 8;
    m_snap = settings.snapToGrid;
    m_showGrid = settings.showGrid;
    m_scene->update();
}

// rect is only the area being repainted, but the gradient runs from the scene's top to its bottom,
// so every strip gets its part of one shading; an invalid setting colour falls back to the
// palette's Base colour.
void DesignCanvas::drawBackground(QPainter* painter, const QRectF& rect)
{
    // Spanning the scene rather than the window, the shading scrolls with the page and stays whole
    // when only a strip is repainted.
    const QRectF area = sceneRect();
    const auto resolved = [this](const QColor& color) {
        return color.isValid() ? color : palette().color(QPalette::Base);
    };
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, resolved(m_settings.gradientStart));
    gradient.setColorAt(1, resolved(m_settings.gradientEnd));
    painter->fillRect(rect, gradient);
}

ReportPage* DesignCanvas::page() const
{
    const std::vector<ReportPage*> pages = m_document->report()->reportPages();
    if (pages.empty()) {
        return nullptr;
    }
    // An index out of range is clamped rather than refused: with three pages, index 5 shows the
    // last page and -1 the first. The result is null only when the report has no pages.
    return pages.at(std::size_t(std::clamp(m_pageIndex, 0, int(pages.size()) - 1)));
}

void DesignCanvas::setPageIndex(int index)
{
    // setPageIndex does no range check of its own; page() clamps whatever is stored.
    if (index == m_pageIndex) {
        return;
    }
    m_pageIndex = index;
    // The selection is emptied directly, so selectionChanged is emitted even when it was already
    // empty.
    m_selected.clear();
    rebuild();
    emit pageChanged(m_pageIndex);
    emit selectionChanged();
}

// ---- zoom and grid

void DesignCanvas::applyTransform()
{
    // Zoom 1 shows the sheet at its size for 96 dpi: on a 144 dpi screen the scale is 1.5. The
    // tools read m11 of this transform as screen pixels per scene unit.
    const double dpiScale = logicalDpiX() / 96.0;
    setTransform(QTransform::fromScale(m_zoom * dpiScale, m_zoom * dpiScale));
    updateSelectionItems();
    emit viewportMoved();
}

void DesignCanvas::setZoom(double zoom)
{
    const double clamped = std::clamp(zoom, kMinZoom, kMaxZoom);
    // A request that clamps to the current zoom, such as zoomIn at kMaxZoom, changes nothing and
    // emits nothing.
    if (std::abs(clamped - m_zoom) < 1e-9) {
        return;
    }
    m_zoom = clamped;
    applyTransform();
    // An open text editor was sized and given a font for the old zoom, so it is closed with its
    // text kept after the new transform is set.
    commitTextEdit();
    emit zoomChanged(m_zoom);
}

void DesignCanvas::zoomIn()
{
    // zoomIn followed by zoomOut returns to the same zoom unless the first step was clamped.
    setZoom(m_zoom * 1.25);
}

void DesignCanvas::zoomOut()
{
    setZoom(m_zoom / 1.25);
}

void DesignCanvas::fitWidth()
{
    const ReportPage* shown = page();
    if (!shown) {
        return;
    }
    const double dpiScale = logicalDpiX() / 96.0;
    // Ten pixels are left on each side. For example, a 1000 pixel viewport, a 794 unit sheet and
    // 96 dpi give 980 / (794 + 80) ≈ 1.12.
    const double room = viewport()->width() - 2 * 10;
    setZoom(room / ((shown->sheetWidth() + 2 * kSceneMargin) * dpiScale));
}

void DesignCanvas::fitPage()
{
    const ReportPage* shown = page();
    if (!shown) {
        return;
    }
    const double dpiScale = logicalDpiX() / 96.0;
    const double byWidth = (viewport()->width() - 20) / ((shown->sheetWidth() + 2 * kSceneMargin) * dpiScale);
    const double byHeight = (viewport()->height() - 20) / ((shown->sheetHeight() + 2 * kSceneMargin) * dpiScale);
    // The smaller factor is taken, so both the width and the height of the sheet with its margins
    // fit.
    setZoom(std::min(byWidth, byHeight));
}

void DesignCanvas::setGridStep(double step)
{
    if (step > 0) {
        m_gridStep = step;
        m_scene->update();
    }
}

void DesignCanvas::setSnapToGrid(bool snap)
{
    // No repaint is needed: snapping applies at the next snap() call, and what is drawn does not
    // depend on it.
    m_snap = snap;
}

void DesignCanvas::setGridVisible(bool visible)
{
    m_showGrid = visible;
    m_scene->update();
}

double DesignCanvas::snap(double value) const
{
    if (!m_snap || m_gridStep <= 0) {
        return value;
    }
    // For example, step 8: 13 gives round(1.625) × 8 = 16, and 12 gives round(1.5) × 8 = 16,
    // because std::round rounds halves away from zero.
    return std::round(value / m_gridStep) * m_gridStep;
}

// ---- preferences

void DesignCanvas::setPreferences(const CanvasPreferences& preferences)
{
    m_preferences = preferences;
    // Emitted even when the preferences are unchanged.
    emit preferencesChanged();
}

void DesignCanvas::setLengthUnit(LengthUnit unit)
{
    // Each of these setters copies the whole preferences, changes one field and stores them again
    // through setPreferences.
    CanvasPreferences changed = m_preferences;
    changed.unit = unit;
    setPreferences(changed);
}

void DesignCanvas::setRulersFromRight(bool fromRight)
{
    CanvasPreferences changed = m_preferences;
    changed.rulersFromRight = fromRight;
    setPreferences(changed);
}

void DesignCanvas::setGuidesEnabled(bool enabled)
{
    CanvasPreferences changed = m_preferences;
    changed.guides = enabled;
    setPreferences(changed);
}

QList<QLineF> DesignCanvas::guideLines() const
{
    // Empty once the drag helper is cleared, which the move tool does when a move ends or is
    // cancelled.
    return m_drag->guideLines();
}

QList<QLineF> DesignCanvas::spacingMarks() const
{
    return m_drag->spacingMarks();
}

// ---- values view

void DesignCanvas::setValues(std::unique_ptr<CanvasValues> values)
{
    // The items let go of the old values before they are freed.
    for (ObjectItem* item : m_items) {
        item->setValues(values.get());
    }
    m_values = std::move(values);
    // Placement comes first: the marks below read where items are drawn, and the selection frames
    // follow the placed items.
    placeItems();
    updateMarks();
    updateSelectionItems();
}

void DesignCanvas::placeItems()
{
    ReportPage* shown = page();
    // Nothing to place while there is no page or before the first rebuild has made the page item.
    if (!shown || !m_pageItem) {
        return;
    }
    // Every item is told of the coming change before any of them moves.
    for (ObjectItem* item : m_items) {
        item->geometryChanging();
    }
    if (m_values) {
        // Once per switch of the values and per change of the template: painting only reads it.
        m_values->layOut(*shown);
    }
    const QPointF origin = marginOrigin(*shown);
    for (ObjectItem* item : m_items) {
        // Only items directly under the page item are shifted by the page's margin origin; nested
        // items are positioned relative to their parent item and get no origin.
        item->setPos(item->placedPos(item->parentItem() == m_pageItem ? origin : QPointF()));
        item->update();
    }
}

void DesignCanvas::updateMarks()
{
    for (ObjectItem* item : m_items) {
        // Marks are keyed by the lower-cased name, so this lookup matches whatever case
        // setFindings received.
        const Marks marks = m_marks.value(item->object()->name().toLower());
        item->setFindings(marks.lines, marks.error);
        QStringList tips = marks.lines;
        if (item->isMarkedCut()) {
            // The cut-text tip comes before the findings in the tooltip.
            tips.prepend(texts::cutMarkTip().arg(common::isolated(item->object()->name())));
        }
        // An empty list still sets an empty tooltip, which clears one left from earlier marks.
        item->setToolTip(tips.join(QLatin1Char('\n')));
    }
    // Outside marks are made last because they copy each item's tooltip just set.
    updateOutsideMarks();
}

void DesignCanvas::setFindings(const std::vector<report::Finding>& findings)
{
    m_marks.clear();
    for (const report::Finding& finding : findings) {
        // A finding with no object is skipped entirely, even when its other name is set.
        if (finding.object.isEmpty()) {
            continue;
        }
        // Both objects of an overlap are marked: either may be the one to move.
        for (const QString& name : {finding.object, finding.other}) {
            if (name.isEmpty()) {
                continue;
            }
            Marks& marks = m_marks[name.toLower()];
            marks.lines.append(texts::findingLine(finding));
            // One finding of error severity marks the name as an error for good; later warnings do
            // not clear it.
            marks.error = marks.error || finding.severity == report::Finding::Severity::Error;
        }
    }
    updateMarks();
}

QStringList DesignCanvas::markedObjects() const
{
    QStringList names;
    for (const ObjectItem* item : m_items) {
        // Names come in the order of m_items, which is the depth-first order rebuild made them in.
        if (!item->findings().isEmpty()) {
            names.append(item->object()->name());
        }
    }
    return names;
}

QStringList DesignCanvas::findingsOf(const ReportObject* object) const
{
    return object ? m_marks.value(object->name().toLower()).lines : QStringList();
}

QString DesignCanvas::shownText(const ReportObject* object) const
{
    const ObjectItem* item = itemOf(object);
    return item ? item->textShown() : QString();
}

QStringList DesignCanvas::cutMemos() const
{
    QStringList names;
    for (const ObjectItem* item : m_items) {
        if (item->isMarkedCut()) {
            names.append(item->object()->name());
        }
    }
    return names;
}

// ---- scene

void DesignCanvas::onContentChanged(bool)
{
    // A removed page, or a loaded report with fewer pages: stay on the nearest one.
    const int pages = int(m_document->report()->reportPages().size());
    // For example, showing index 3 when the report now has two pages moves to index 1; with no
    // pages at all the index becomes 0.
    if (m_pageIndex >= pages) {
        m_pageIndex = std::max(0, pages - 1);
        emit pageChanged(m_pageIndex);
    }
    rebuild();
}

void DesignCanvas::rebuild()
{
    // The items are let go before the tool: the change that led here (an undo, a deletion while the
    // button is still down) may have taken their objects, and a gesture left now has nothing of
    // the old scene to put back.
    m_items.clear();
    m_outsideMarks.clear();
    // Nulled before the tool is dropped, so a tool's cancel and updateSelectionItems or placeItems
    // see no scene items and return early.
    m_pageItem = nullptr;
    m_selectionItem = nullptr;
    m_guideItem = nullptr;
    m_spacingItem = nullptr;
    // A gesture ends with the scene it draws in; inserting goes on.
    if (!m_tool->outlivesRebuild()) {
        dropTool();
    }
    m_drag->clear();
    // QGraphicsScene::clear deletes every item, including those of the outside marks whose list
    // was emptied above.
    m_scene->clear();
    ReportPage* shown = page();
    // With no page the scene stays empty, yet sheetChanged still tells the rulers.
    if (!shown) {
        emit sheetChanged();
        return;
    }
    m_pageItem = new PageItem(shown, this);
    m_scene->addItem(m_pageItem);
    // Each item is put where its object is drawn once all are there (placeItems).
    const std::function<void(ReportObject*, QGraphicsItem*)> add = [&](ReportObject* object, QGraphicsItem* parent) {
        auto* item = new ObjectItem(object, parent);
        item->setValues(m_values.get());
        // Views directly on the page stay above the bands.
        item->setZValue(object->isView() && parent == m_pageItem ? 1 : 0);
        m_items.push_back(item);
        for (const auto& child : object->children()) {
            add(child.get(), item);
        }
    };
    for (const auto& child : shown->children()) {
        add(child.get(), m_pageItem);
    }
    // Items are placed before the selection item exists, so placing them draws no selection frames
    // yet.
    placeItems();
    m_selectionItem = new SelectionItem;
    m_scene->addItem(m_selectionItem);
    // A zero-width pen draws one pixel wide at any zoom. At z 1500 the guides lie above the object
    // items and below the rubber band, which the rubber band tool puts at 2000.
    m_guideItem = m_scene->addPath(QPainterPath(), QPen(QColor(230, 0, 140), 0));
    m_guideItem->setZValue(1500);
    m_spacingItem = m_scene->addPath(QPainterPath(), QPen(QColor(0, 150, 120), 0));
    m_spacingItem->setZValue(1500);
    const QRectF sheet(0, 0, shown->sheetWidth(), shown->sheetHeight());
    m_scene->setSceneRect(sheet.adjusted(-kSceneMargin, -kSceneMargin, kSceneMargin, kSceneMargin));

    // Names whose objects are gone, or are no longer on the shown page, leave the selection;
    // selectionChanged is emitted only when that dropped some.
    const qsizetype before = m_selected.size();
    m_selected.removeIf(
        [this](const QString& name) { return itemOf(m_document->report()->findObject(name)) == nullptr; });
    updateMarks();
    updateSelectionItems();
    // A change of paper moves the sheet under rulers that do not scroll or zoom.
    emit sheetChanged();
    if (m_selected.size() != before) {
        emit selectionChanged();
    }
}

void DesignCanvas::updateOutsideMarks()
{
    // Marks are never updated in place: all are deleted and made again on each call.
    for (OutsideMarkItem* mark : m_outsideMarks) {
        m_scene->removeItem(mark);
        delete mark;
    }
    m_outsideMarks.clear();
    const ReportPage* shown = page();
    if (!shown) {
        return;
    }
    for (ObjectItem* item : m_items) {
        // Where the object is drawn: in the values view, where it prints.
        const QRectF onSheet = item->mapRectToScene(item->objectRect());
        const QList<QRectF> beyond = partsBeyondSheet(onSheet, *shown);
        // An item wholly on the sheet gets no mark.
        if (beyond.isEmpty()) {
            continue;
        }
        QString tip = texts::outsidePageTip().arg(common::isolated(item->object()->name()));
        if (!item->toolTip().isEmpty()) {
            tip = item->toolTip() + QLatin1Char('\n') + tip;
        }
        auto* mark = new OutsideMarkItem(onSheet, beyond, tip);
        // The object's name rides on the mark as data 0, which outsideSheet reads back.
        mark->setData(0, item->object()->name());
        m_scene->addItem(mark);
        m_outsideMarks.push_back(mark);
    }
}

QStringList DesignCanvas::outsideSheet() const
{
    QStringList names;
    for (const OutsideMarkItem* mark : m_outsideMarks) {
        names.append(mark->data(0).toString());
    }
    return names;
}

ObjectItem* DesignCanvas::itemOf(const ReportObject* object) const
{
    if (!object) {
        return nullptr;
    }
    // A linear search over every item, run for each name that selection() and setSelectedNames
    // resolve.
    for (ObjectItem* item : m_items) {
        if (item->object() == object) {
            return item;
        }
    }
    return nullptr;
}

QList<ObjectItem*> DesignCanvas::itemsAt(QPointF scenePos) const
{
    // The scene's stacking order is the drawing order: z-values first (views on the page over the
    // bands), then children order, which bring to front and send to back change.
    QList<ObjectItem*> found;
    // DescendingOrder lists the item drawn on top first; items that are not ObjectItems, such as
    // the page, the selection frames and the guides, are skipped.
    for (QGraphicsItem* hit : m_scene->items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder)) {
        if (auto* item = dynamic_cast<ObjectItem*>(hit)) {
            found.append(item);
        }
    }
    return found;
}

ObjectItem* DesignCanvas::pickAt(QPointF scenePos, QString* bandBody, bool selectedFirst) const
{
    const QList<ObjectItem*> hits = itemsAt(scenePos);
    // With selectedFirst, the topmost selected view under the point wins even when other views are
    // drawn above it; bands are not taken here.
    if (selectedFirst) {
        for (ObjectItem* item : hits) {
            if (item->object()->isView() && m_selected.contains(item->object()->name())) {
                return item;
            }
        }
    }
    ObjectItem* hit = hits.value(0);
    // A point more than kBandGrip units below the band's top, in the band's own coordinates, is
    // its body: the name goes out through bandBody and no item is returned. For example, 5 units
    // down picks the band itself, and 30 units down returns null.
    if (hit && hit->object()->isBand() && hit->mapFromScene(scenePos).y() > kBandGrip) {
        if (bandBody) {
            *bandBody = hit->object()->name();
        }
        return nullptr;
    }
    return hit;
}

ReportObject* DesignCanvas::containerAt(QPointF sheetPos, ObjectKind kind) const
{
    ReportPage* shown = page();
    if (!shown) {
        return nullptr;
    }
    // The lowest-drawn band wins where bands overlap, as the drawing shows it on top; a band is where
    // it is drawn (in the data views, where it prints).
    ReportObject* found = nullptr;
    // Only bands directly on the page are considered; each later match in children order replaces
    // the earlier one.
    for (const auto& child : shown->children()) {
        if (child->isBand() && child->acceptsChild(kind) &&
            sheetRect(*child).translated(shownOffset(*child)).contains(sheetPos)) {
            found = child.get();
        }
    }
    return found;
}

// How far a band is drawn from its template rectangle. For example, a band whose rectangle starts
// at y 100 but whose item sits at scene y 160 gives (0, 60); for objects that are not bands, and
// bands without an item, it is zero.
QPointF DesignCanvas::shownOffset(const ReportObject& container) const
{
    if (!container.isBand()) {
        return {};
    }
    const ObjectItem* item = itemOf(&container);
    return item ? item->scenePos() - sheetRect(container).topLeft() : QPointF();
}

QList<ReportObject*> DesignCanvas::selection() const
{
    QList<ReportObject*> result;
    // Resolved on every call: names with no object behind them are skipped, and the order is that
    // of m_selected.
    for (const QString& name : m_selected) {
        if (ReportObject* object = m_document->report()->findObject(name)) {
            result.append(object);
        }
    }
    return result;
}

void DesignCanvas::setSelection(const QList<ReportObject*>& objects)
{
    QStringList names;
    for (const ReportObject* object : objects) {
        // Null objects and repeated names are dropped.
        if (object && !names.contains(object->name())) {
            names.append(object->name());
        }
    }
    setSelectedNames(names);
}

void DesignCanvas::setSelectedNames(const QStringList& names)
{
    QStringList valid;
    int wanted = -1;
    for (const QString& name : names) {
        ReportObject* object = m_document->report()->findObject(name);
        // Unknown names and pages are never selectable.
        if (!object || object->isPage()) {
            continue;
        }
        if (!itemOf(object)) {
            // An object on another page: show that page.
            const std::vector<ReportPage*> pages = m_document->report()->reportPages();
            // When several pages hold the same object the last match wins; over several names, the
            // last name on another page decides which page is wanted.
            for (std::size_t i = 0; i < pages.size(); ++i) {
                if (pages[i] == pageOf(object)) {
                    wanted = int(i);
                }
            }
        }
        valid.append(object->name());
    }
    if (wanted >= 0 && wanted != m_pageIndex) {
        m_pageIndex = wanted;
        // rebuild also prunes m_selected, but valid is computed from names and so is unaffected.
        rebuild();
        emit pageChanged(m_pageIndex);
    }
    // After any page switch, names whose objects are not on the shown page are dropped, so a mixed
    // list keeps only the objects of one page.
    valid.removeIf([this](const QString& name) { return itemOf(m_document->report()->findObject(name)) == nullptr; });
    // An unchanged list emits nothing and leaves the frames as they are.
    if (valid == m_selected) {
        return;
    }
    m_selected = valid;
    updateSelectionItems();
    emit selectionChanged();
}

void DesignCanvas::clearSelection()
{
    setSelectedNames({});
}

void DesignCanvas::selectAll()
{
    QList<ReportObject*> all;
    for (ObjectItem* item : m_items) {
        // Only views: bands are never picked up by select all.
        if (item->object()->isView()) {
            all.append(item->object());
        }
    }
    setSelection(all);
}

void DesignCanvas::updateSelectionItems()
{
    if (!m_selectionItem) {
        return;
    }
    QList<QRectF> rects;
    QList<int> handles;
    for (const ReportObject* object : selection()) {
        if (ObjectItem* item = itemOf(object)) {
            rects.append(item->mapRectToScene(item->objectRect()));
        }
    }
    const QList<ReportObject*> selected = selection();
    if (selected.size() == 1) {
        // Handles only with a single selection: a band gets handle 5 alone, which the cursor table
        // shows as a vertical resize, and any other object gets all eight. Several selected
        // objects get frames without handles.
        handles = selected.constFirst()->isBand() ? QList<int>{5} : QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    }
    m_selectionItem->setRects(rects, handles);
}

QRect DesignCanvas::viewportRectOf(const ReportObject* object) const
{
    ObjectItem* item = itemOf(object);
    if (!item) {
        return {};
    }
    // The scene rectangle is mapped to a viewport polygon, whose integer bounding rectangle is
    // returned; an object without an item gives an empty rectangle.
    return mapFromScene(item->mapRectToScene(item->objectRect())).boundingRect();
}

QRectF DesignCanvas::sheetRectOf(const ReportObject* object) const
{
    const ObjectItem* item = itemOf(object);
    return item ? item->mapRectToScene(item->objectRect()) : QRectF();
}

int DesignCanvas::handleAt(QPoint viewportPos) const
{
    // Handles are hit-tested only when exactly one frame is shown.
    if (!m_selectionItem || m_selectionItem->rects().size() != 1) {
        return -1;
    }
    const QList<QPointF> points = handlePoints(m_selectionItem->rects().constFirst());
    for (int index : m_selectionItem->handles()) {
        const QPoint p = mapFromScene(points.at(index));
        // The hit area is kHandleSize / 2 + 1 pixels each way around the handle's centre in
        // viewport pixels, so it keeps its size on screen at any zoom.
        if (std::abs(p.x() - viewportPos.x()) <= kHandleSize / 2 + 1 &&
            std::abs(p.y() - viewportPos.y()) <= kHandleSize / 2 + 1) {
            return index;
        }
    }
    return -1;
}

void DesignCanvas::showHandleCursor(QPoint viewportPos)
{
    // Indexed by the handle number; opposite handles share a shape, so 0 and 4, 1 and 5, 2 and 6,
    // 3 and 7 match.
    static const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor,   Qt::SizeBDiagCursor,
                                             Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                             Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    const int handle = handleAt(viewportPos);
    if (handle >= 0) {
        viewport()->setCursor(shapes[handle]);
    } else {
        viewport()->unsetCursor();
    }
}

// ---- tools

std::unique_ptr<CanvasTool> DesignCanvas::setTool(std::unique_ptr<CanvasTool> tool)
{
    // The old tool is returned rather than destroyed, so a tool that replaces itself from inside
    // its own method can hold on to itself until that method returns. No cancel happens here;
    // dropTool and the begin methods call it first.
    std::swap(m_tool, tool);
    return tool;
}

void DesignCanvas::dropTool()
{
    // The leaving tool removes what it shows before the select tool takes over.
    m_tool->cancel();
    setTool(std::make_unique<SelectTool>(*this));
}

void DesignCanvas::beginInsert(ViewKind kind)
{
    // An open editor keeps its text first; after that the current tool is one that cancel can end.
    commitTextEdit();
    m_tool->cancel();
    setTool(std::make_unique<InsertTool>(*this, kind));
}

bool DesignCanvas::isInserting() const
{
    return dynamic_cast<const InsertTool*>(m_tool.get()) != nullptr;
}

TextEditTool* DesignCanvas::textTool() const
{
    return dynamic_cast<TextEditTool*>(m_tool.get());
}

QPlainTextEdit* DesignCanvas::textEditor() const
{
    const TextEditTool* tool = textTool();
    return tool ? tool->editor() : nullptr;
}

void DesignCanvas::beginTextEdit(MemoView* memo)
{
    // Only a memo with an item on the shown page can be edited in place.
    if (!memo || !itemOf(memo)) {
        return;
    }
    commitTextEdit();
    // The memo becomes the only selection before the editor opens over it.
    setSelection({memo});
    m_tool->cancel();
    setTool(std::make_unique<TextEditTool>(*this, *memo));
}

void DesignCanvas::commitTextEdit()
{
    if (TextEditTool* tool = textTool()) {
        tool->finish(true);
    }
}

void DesignCanvas::cancelTextEdit()
{
    // dropTool calls the text tool's cancel, which closes the editor without writing its text to
    // the memo.
    if (isEditingText()) {
        dropTool();
    }
}

bool DesignCanvas::eventFilter(QObject* watched, QEvent* event)
{
    // Only the events of the current text tool's editor go to that tool; everything else, and
    // whatever the tool leaves, goes to the base view.
    if (TextEditTool* tool = textTool(); tool && watched == tool->editor() && tool->editorEvent(event)) {
        return true;
    }
    return QGraphicsView::eventFilter(watched, event);
}

// ---- mouse and keyboard: the current tool first

void DesignCanvas::mousePressEvent(QMouseEvent* event)
{
    // Only the left button goes to the tool.
    if (event->button() != Qt::LeftButton) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    // Pressing on the canvas keeps the text of an open editor before the tool sees the press, and
    // the focus comes to the canvas as the tool interface expects.
    commitTextEdit();
    setFocus();
    m_tool->mousePress(event);
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* event)
{
    // A tool that returns false leaves the move to QGraphicsView.
    if (!m_tool->mouseMove(event)) {
        QGraphicsView::mouseMoveEvent(event);
    }
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    m_tool->mouseRelease(event);
}

void DesignCanvas::contextMenuEvent(QContextMenuEvent* event)
{
    commitTextEdit();
    setFocus();
    const QPointF sheetPos = mapToScene(event->pos());
    // As on a desktop: the menu is about what is under the pointer; a selection it is part of stays.
    if (ObjectItem* hit = pickAt(sheetPos)) {
        if (!m_selected.contains(hit->object()->name())) {
            setSelectedNames({hit->object()->name()});
        }
    } else {
        clearSelection();
    }
    // The menu itself is left to whoever handles the signal, which gets both the screen position
    // and the sheet position.
    emit contextMenuRequested(event->globalPos(), sheetPos);
    event->accept();
}

void DesignCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // What the press before it picked: the view drawn on top, or the selected one there.
        ObjectItem* hit = pickAt(mapToScene(event->position().toPoint()));
        // A double-click on anything other than a memo falls through to the base view.
        if (hit && hit->object()->isMemo()) {
            beginTextEdit(static_cast<MemoView*>(hit->object()));
            return;
        }
    }
    QGraphicsView::mouseDoubleClickEvent(event);
}

void DesignCanvas::keyPressEvent(QKeyEvent* event)
{
    // Keys the tool leaves, such as scrolling keys, go to QGraphicsView.
    if (!m_tool->keyPress(event)) {
        QGraphicsView::keyPressEvent(event);
    }
}

void DesignCanvas::wheelEvent(QWheelEvent* event)
{
    // Ctrl+wheel zooms one step per event whatever the size of the delta; a purely horizontal
    // wheel changes nothing but is still accepted.
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->angleDelta().y() > 0) {
            zoomIn();
        } else if (event->angleDelta().y() < 0) {
            zoomOut();
        }
        event->accept();
        return;
    }
    QGraphicsView::wheelEvent(event);
}

void DesignCanvas::dragEnterEvent(QDragEnterEvent* event)
{
    // Entering needs only the format; dragMoveEvent also needs a band under the pointer that
    // accepts a memo.
    if (event->mimeData()->hasFormat(QLatin1String(kFieldMimeType))) {
        event->acceptProposedAction();
        return;
    }
    event->ignore();
}

void DesignCanvas::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(QLatin1String(kFieldMimeType)) &&
        containerAt(mapToScene(event->position().toPoint()), ObjectKind::Memo)) {
        event->acceptProposedAction();
        return;
    }
    event->ignore();
}

void DesignCanvas::dropEvent(QDropEvent* event)
{
    const QByteArray payload = event->mimeData()->data(QLatin1String(kFieldMimeType));
    const QStringList parts = QString::fromUtf8(payload).split(QLatin1Char('\n'));
    // The payload must split into exactly two lines, which go to insertField in order; any other
    // count is refused.
    if (parts.size() != 2) {
        event->ignore();
        return;
    }
    if (insertField(parts.at(0), parts.at(1), mapToScene(event->position().toPoint()))) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void DesignCanvas::scrollContentsBy(int dx, int dy)
{
    // The editor is a widget over the viewport, not a scene item, so it is moved by the same
    // amount by hand to stay over its memo.
    QGraphicsView::scrollContentsBy(dx, dy);
    if (QPlainTextEdit* editor = textEditor()) {
        editor->move(editor->pos() + QPoint(dx, dy));
    }
    emit viewportMoved();
}

} // namespace reportdesigner
