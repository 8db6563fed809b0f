#include "platform/reportdesigner/canvas/designcanvas.h"

#include "platform/report/model/band.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/page.h"
#include "platform/report/model/report.h"
#include "platform/report/model/reporterror.h"
#include "platform/reportdesigner/canvas/canvasitems.h"
#include "platform/reportdesigner/document/designdocument.h"
#include "platform/reportdesigner/designertexts.h"
#include "platform/reportdesigner/canvas/designrender.h"
#include "platform/reportdesigner/canvas/samplevalues.h"
#include "platform/reportdesigner/canvas/selectiondrag.h"

#include "common/messagedialog.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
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

constexpr double kSceneMargin = 40;
// The strip at the top of a band that grabs the band itself; elsewhere a press starts a rubber band.
constexpr double kBandGrip = 12;

void showError(const std::exception& error)
{
    common::AppMessageDlg(common::errorText(error), common::MessageKind::Error, {common::Button::OK});
}

} // namespace

DesignCanvas::DesignCanvas(DesignDocument* document, const DesignerSettings& settings, QWidget* parent)
    : QGraphicsView(parent), m_document(document), m_scene(new QGraphicsScene(this)),
      m_drag(std::make_unique<SelectionDrag>([this](double value) { return snap(value); }))
{
    setObjectName(QStringLiteral("designCanvas"));
    setScene(m_scene);
    // A picture of the sheet: a right-to-left interface does not mirror it, its scrolling or its
    // scroll bars.
    setLayoutDirection(Qt::LeftToRight);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setRenderHint(QPainter::Antialiasing, false);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    setSettings(settings);
    connect(m_document, &DesignDocument::contentChanged, this, &DesignCanvas::onContentChanged);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &DesignCanvas::viewportMoved);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &DesignCanvas::viewportMoved);
    applyTransform();
    rebuild();
}

DesignCanvas::~DesignCanvas()
{
    if (m_textEditor) {
        m_textEditor->removeEventFilter(this);
    }
}

void DesignCanvas::setSettings(const DesignerSettings& settings)
{
    m_settings = settings;
    m_gridStep = settings.gridStep > 0 ? settings.gridStep : 8;
    m_snap = settings.snapToGrid;
    m_showGrid = settings.showGrid;
    m_scene->update();
}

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
    return pages.at(std::size_t(std::clamp(m_pageIndex, 0, int(pages.size()) - 1)));
}

void DesignCanvas::setPageIndex(int index)
{
    if (index == m_pageIndex) {
        return;
    }
    m_pageIndex = index;
    m_selected.clear();
    rebuild();
    emit pageChanged(m_pageIndex);
    emit selectionChanged();
}

// ---- zoom and grid

void DesignCanvas::applyTransform()
{
    const double dpiScale = logicalDpiX() / 96.0;
    setTransform(QTransform::fromScale(m_zoom * dpiScale, m_zoom * dpiScale));
    updateSelectionItems();
    emit viewportMoved();
}

void DesignCanvas::setZoom(double zoom)
{
    const double clamped = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (std::abs(clamped - m_zoom) < 1e-9) {
        return;
    }
    m_zoom = clamped;
    applyTransform();
    if (m_textEditor) {
        commitTextEdit();
    }
    emit zoomChanged(m_zoom);
}

void DesignCanvas::zoomIn()
{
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
    m_snap = snap;
}

void DesignCanvas::setGridVisible(bool visible)
{
    m_showGrid = visible;
    m_scene->update();
}

void DesignCanvas::placeAt(ReportObject& object, QPointF sheetPos) const
{
    const QPointF origin = parentOrigin(object);
    object.setLeft(std::max(0.0, snap(sheetPos.x() - origin.x())));
    object.setTop(std::max(0.0, snap(sheetPos.y() - origin.y())));
}

double DesignCanvas::snap(double value) const
{
    if (!m_snap || m_gridStep <= 0) {
        return value;
    }
    return std::round(value / m_gridStep) * m_gridStep;
}

// ---- preferences

void DesignCanvas::setPreferences(const CanvasPreferences& preferences)
{
    m_preferences = preferences;
    emit preferencesChanged();
}

void DesignCanvas::setLengthUnit(LengthUnit unit)
{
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
    return m_drag->guideLines();
}

QList<QLineF> DesignCanvas::spacingMarks() const
{
    return m_drag->spacingMarks();
}

void DesignCanvas::showGuides()
{
    if (!m_guideItem || !m_spacingItem) {
        return;
    }
    QPainterPath guides;
    for (const QLineF& line : m_drag->guideLines()) {
        guides.moveTo(line.p1());
        guides.lineTo(line.p2());
    }
    m_guideItem->setPath(guides);
    QPainterPath spacing;
    // Each gap: its line with short end bars.
    const double bar = 4 / std::max(transform().m11(), 1e-6);
    for (const QLineF& line : m_drag->spacingMarks()) {
        spacing.moveTo(line.p1());
        spacing.lineTo(line.p2());
        const QPointF across = line.dx() != 0 ? QPointF(0, bar) : QPointF(bar, 0);
        for (const QPointF& end : {line.p1(), line.p2()}) {
            spacing.moveTo(end - across);
            spacing.lineTo(end + across);
        }
    }
    m_spacingItem->setPath(spacing);
}

// ---- values view

void DesignCanvas::setValues(std::unique_ptr<CanvasValues> values)
{
    // The items let go of the old values before they are freed.
    for (ObjectItem* item : m_items) {
        item->setValues(values.get());
    }
    m_values = std::move(values);
    placeItems();
    updateCutTips();
    updateSelectionItems();
}

void DesignCanvas::placeItems()
{
    ReportPage* shown = page();
    if (!shown || !m_pageItem) {
        return;
    }
    for (ObjectItem* item : m_items) {
        item->geometryChanging();
    }
    if (m_values) {
        // Once per switch of the values and per change of the template: painting only reads it.
        m_values->layOut(*shown);
    }
    const QPointF origin = marginOrigin(*shown);
    for (ObjectItem* item : m_items) {
        item->setPos(item->placedPos(item->parentItem() == m_pageItem ? origin : QPointF()));
        item->update();
    }
}

void DesignCanvas::updateCutTips()
{
    for (ObjectItem* item : m_items) {
        item->setToolTip(item->isMarkedCut() ? texts::cutMarkTip().arg(item->object()->name()) : QString());
    }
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
    if (m_pageIndex >= pages) {
        m_pageIndex = std::max(0, pages - 1);
        emit pageChanged(m_pageIndex);
    }
    rebuild();
}

void DesignCanvas::rebuild()
{
    if (m_textEditor) {
        cancelTextEdit();
    }
    m_gesture = Gesture::None;
    m_drag->clear();
    m_items.clear();
    m_scene->clear();
    m_pageItem = nullptr;
    m_selectionItem = nullptr;
    m_rubberBand = nullptr;
    m_guideItem = nullptr;
    m_spacingItem = nullptr;
    ReportPage* shown = page();
    if (!shown) {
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
    placeItems();
    m_selectionItem = new SelectionItem;
    m_scene->addItem(m_selectionItem);
    m_guideItem = m_scene->addPath(QPainterPath(), QPen(QColor(230, 0, 140), 0));
    m_guideItem->setZValue(1500);
    m_spacingItem = m_scene->addPath(QPainterPath(), QPen(QColor(0, 150, 120), 0));
    m_spacingItem->setZValue(1500);
    const QRectF sheet(0, 0, shown->sheetWidth(), shown->sheetHeight());
    m_scene->setSceneRect(sheet.adjusted(-kSceneMargin, -kSceneMargin, kSceneMargin, kSceneMargin));

    const qsizetype before = m_selected.size();
    m_selected.removeIf(
        [this](const QString& name) { return itemOf(m_document->report()->findObject(name)) == nullptr; });
    updateCutTips();
    updateSelectionItems();
    if (m_selected.size() != before) {
        emit selectionChanged();
    }
}

ObjectItem* DesignCanvas::itemOf(const ReportObject* object) const
{
    if (!object) {
        return nullptr;
    }
    for (ObjectItem* item : m_items) {
        if (item->object() == object) {
            return item;
        }
    }
    return nullptr;
}

ObjectItem* DesignCanvas::itemAt(QPointF scenePos) const
{
    const QList<QGraphicsItem*> hits = m_scene->items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (QGraphicsItem* hit : hits) {
        if (auto* item = dynamic_cast<ObjectItem*>(hit)) {
            return item;
        }
    }
    return nullptr;
}

ReportObject* DesignCanvas::containerAt(QPointF sheetPos, ObjectKind kind) const
{
    ReportPage* shown = page();
    if (!shown) {
        return nullptr;
    }
    // The lowest-drawn band wins where bands overlap, as the drawing shows it on top.
    ReportObject* found = nullptr;
    for (const auto& child : shown->children()) {
        if (child->isBand() && child->acceptsChild(kind) && sheetRect(*child).contains(sheetPos)) {
            found = child.get();
        }
    }
    return found;
}

QList<ReportObject*> DesignCanvas::selection() const
{
    QList<ReportObject*> result;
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
        if (!object || object->isPage()) {
            continue;
        }
        if (!itemOf(object)) {
            // An object on another page: show that page.
            const std::vector<ReportPage*> pages = m_document->report()->reportPages();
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
        rebuild();
        emit pageChanged(m_pageIndex);
    }
    valid.removeIf([this](const QString& name) { return itemOf(m_document->report()->findObject(name)) == nullptr; });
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
    return mapFromScene(item->mapRectToScene(item->objectRect())).boundingRect();
}

QRectF DesignCanvas::sheetRectOf(const ReportObject* object) const
{
    const ObjectItem* item = itemOf(object);
    return item ? item->mapRectToScene(item->objectRect()) : QRectF();
}

int DesignCanvas::handleAt(QPoint viewportPos) const
{
    if (!m_selectionItem || m_selectionItem->rects().size() != 1) {
        return -1;
    }
    const QList<QPointF> points = handlePoints(m_selectionItem->rects().constFirst());
    for (int index : m_selectionItem->handles()) {
        const QPoint p = mapFromScene(points.at(index));
        if (std::abs(p.x() - viewportPos.x()) <= kHandleSize / 2 + 1 &&
            std::abs(p.y() - viewportPos.y()) <= kHandleSize / 2 + 1) {
            return index;
        }
    }
    return -1;
}

void DesignCanvas::changeAndSelect(const QString& text, const std::function<QList<ReportObject*>()>& edit)
{
    QStringList names;
    try {
        m_document->change(text, [&] {
            const QList<ReportObject*> result = edit();
            for (const ReportObject* object : result) {
                names.append(object->name());
            }
        });
    } catch (const std::exception& error) {
        showError(error);
        return;
    }
    setSelectedNames(names);
}

// ---- commands

void DesignCanvas::moveSelection(double dx, double dy)
{
    const QList<ReportObject*> moving = topLevelOnly(selection());
    if (moving.isEmpty()) {
        return;
    }
    const QStringList keep = m_selected;
    m_document->change(texts::stepMove(), [&] {
        for (ReportObject* object : moving) {
            if (!object->isBand()) {
                object->setLeft(object->left() + dx);
            }
            object->setTop(object->top() + dy);
        }
    });
    setSelectedNames(keep);
}

void DesignCanvas::resizeSelection(double dw, double dh)
{
    const QList<ReportObject*> chosen = selection();
    if (chosen.isEmpty()) {
        return;
    }
    const QStringList keep = m_selected;
    m_document->change(texts::stepResize(), [&] {
        for (ReportObject* object : chosen) {
            if (!object->isBand()) {
                object->setWidth(std::max(0.0, object->width() + dw));
            }
            object->setHeight(std::max(0.0, object->height() + dh));
        }
    });
    setSelectedNames(keep);
}

void DesignCanvas::deleteSelection()
{
    const QList<ReportObject*> chosen = selection();
    if (chosen.isEmpty()) {
        return;
    }
    m_selected.clear();
    m_document->change(texts::cmdDelete().remove(QLatin1Char('&')), [&] { removeObjects(chosen); });
    updateSelectionItems();
    emit selectionChanged();
}

void DesignCanvas::alignSelection(Alignment alignment)
{
    const QList<ReportObject*> chosen = selection();
    const QStringList keep = m_selected;
    m_document->change(texts::stepMove(), [&] { align(chosen, alignment); });
    setSelectedNames(keep);
}

void DesignCanvas::mirrorSelection()
{
    const QList<ReportObject*> chosen = selection();
    if (chosen.isEmpty()) {
        return;
    }
    const QStringList keep = m_selected;
    m_document->change(texts::stepMirror(), [&] { mirrorHorizontally(chosen); });
    setSelectedNames(keep);
}

void DesignCanvas::mirrorBand()
{
    const QList<ReportObject*> chosen = selection();
    ReportObject* band = nullptr;
    for (ReportObject* object = chosen.value(0); object && !band; object = object->parent()) {
        if (object->isBand()) {
            band = object;
        }
    }
    if (!band) {
        return;
    }
    const QStringList keep = m_selected;
    m_document->change(texts::stepMirror(), [&] { mirrorHorizontally({band}); });
    setSelectedNames(keep);
}

void DesignCanvas::mirrorPage()
{
    ReportPage* shown = page();
    if (!shown) {
        return;
    }
    const QStringList keep = m_selected;
    m_document->change(texts::stepMirror(), [&] { mirrorHorizontally(viewsOnPage(*shown)); });
    setSelectedNames(keep);
}

void DesignCanvas::bringSelectionToFront()
{
    const QList<ReportObject*> chosen = selection();
    changeAndSelect(texts::cmdBringToFront().remove(QLatin1Char('&')), [&] { return bringToFront(chosen); });
}

void DesignCanvas::sendSelectionToBack()
{
    const QList<ReportObject*> chosen = selection();
    changeAndSelect(texts::cmdSendToBack().remove(QLatin1Char('&')), [&] { return sendToBack(chosen); });
}

void DesignCanvas::beginInsert(ViewKind kind)
{
    m_inserting = true;
    m_insertKind = kind;
    viewport()->setCursor(Qt::CrossCursor);
}

ReportObject* DesignCanvas::insertView(ViewKind kind, QPointF sheetPos)
{
    ReportPage* shown = page();
    if (!shown) {
        return nullptr;
    }
    QString name;
    changeAndSelect(texts::stepInsert().arg(texts::kindName(objectKindOf(kind))), [&]() -> QList<ReportObject*> {
        ReportObject* container = containerAt(sheetPos, ObjectKind::Memo);
        if (!container) {
            container = shown;
        }
        std::unique_ptr<View> view = createView(kind, *m_document->report(), m_settings, readsRightToLeft(*shown));
        ReportObject* added = container->addChild(std::move(view));
        placeAt(*added, sheetPos);
        name = added->name();
        return {added};
    });
    return m_document->report()->findObject(name);
}

ReportObject* DesignCanvas::insertBand(Band::Type type)
{
    ReportPage* shown = page();
    if (!shown) {
        return nullptr;
    }
    QString name;
    changeAndSelect(texts::stepInsert().arg(texts::kindBand()), [&]() -> QList<ReportObject*> {
        Band* band = addBand(*shown, type);
        name = band->name();
        return {band};
    });
    return m_document->report()->findObject(name);
}

ReportObject* DesignCanvas::insertField(const QString& dataSet, const QString& field, QPointF sheetPos)
{
    ReportObject* band = containerAt(sheetPos, ObjectKind::Memo);
    if (!band) {
        return nullptr;
    }
    QString name;
    changeAndSelect(texts::stepDropField(), [&]() -> QList<ReportObject*> {
        std::unique_ptr<View> view =
            createView(ViewKind::Memo, *m_document->report(), m_settings, page() && readsRightToLeft(*page()));
        auto* memo = static_cast<MemoView*>(view.get());
        memo->setDataSet(dataSet);
        memo->setDataField(field);
        ReportObject* added = band->addChild(std::move(view));
        placeAt(*added, sheetPos);
        name = added->name();
        return {added};
    });
    return m_document->report()->findObject(name);
}

QByteArray DesignCanvas::selectionAsTemplate() const
{
    const QList<ReportObject*> chosen = selection();
    if (chosen.isEmpty()) {
        return {};
    }
    return objectsToTemplate(chosen);
}

QList<ReportObject*> DesignCanvas::pasteTemplate(const QByteArray& data, QPointF offset)
{
    ReportPage* shown = page();
    if (!shown || data.isEmpty()) {
        return {};
    }
    // Into the selected band, or the band of the selected view; else where the objects fit best.
    ReportObject* container = nullptr;
    const QList<ReportObject*> chosen = selection();
    if (!chosen.isEmpty()) {
        ReportObject* first = chosen.constFirst();
        container = first->isBand() ? first : first->parent();
    }
    if (!container) {
        for (const auto& child : shown->children()) {
            if (child->isBand()) {
                container = child.get();
                break;
            }
        }
    }
    QList<ReportObject*> added;
    changeAndSelect(texts::cmdPaste().remove(QLatin1Char('&')), [&] {
        added = insertTemplate(data, *shown, container, offset);
        return added;
    });
    return selection();
}

// ---- text editing in place

void DesignCanvas::beginTextEdit(MemoView* memo)
{
    if (!memo || !itemOf(memo)) {
        return;
    }
    if (m_textEditor) {
        commitTextEdit();
    }
    setSelection({memo});
    m_editedName = memo->name();
    auto* editor = new QPlainTextEdit(viewport());
    editor->setObjectName(QStringLiteral("inPlaceTextEditor"));
    editor->setPlainText(memo->text());
    QFont font = memoFont(*memo);
    font.setPixelSize(std::max(6, int(std::lround(std::abs(memo->fontHeight()) * m_zoom))));
    editor->setFont(font);
    QRect area = viewportRectOf(memo);
    area.setHeight(std::max(area.height(), editor->fontMetrics().height() * 2 + 8));
    area.setWidth(std::max(area.width(), 120));
    editor->setGeometry(area);
    editor->installEventFilter(this);
    editor->show();
    editor->setFocus();
    editor->selectAll();
    m_textEditor = editor;
}

void DesignCanvas::commitTextEdit()
{
    if (!m_textEditor) {
        return;
    }
    const QString text = closeTextEditor();
    auto* memo = dynamic_cast<MemoView*>(m_document->report()->findObject(m_editedName));
    if (memo && memo->text() != text) {
        const QStringList keep = m_selected;
        m_document->change(texts::stepEditText(), [&] { memo->setText(text); });
        setSelectedNames(keep);
    }
    setFocus();
}

void DesignCanvas::cancelTextEdit()
{
    if (m_textEditor) {
        closeTextEditor();
    }
}

QString DesignCanvas::closeTextEditor()
{
    QPlainTextEdit* editor = m_textEditor;
    m_textEditor = nullptr;
    editor->removeEventFilter(this);
    const QString text = editor->toPlainText();
    editor->hide();
    editor->deleteLater();
    return text;
}

bool DesignCanvas::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_textEditor) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape) {
                cancelTextEdit();
                setFocus();
                return true;
            }
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                (key->modifiers() & Qt::ControlModifier)) {
                commitTextEdit();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            commitTextEdit();
        }
    }
    return QGraphicsView::eventFilter(watched, event);
}

// ---- mouse and keyboard

void DesignCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    if (m_textEditor) {
        commitTextEdit();
    }
    setFocus();
    m_pressViewport = event->position().toPoint();
    m_pressScene = mapToScene(m_pressViewport);
    m_gesture = Gesture::None;
    if (m_inserting) {
        m_inserting = false;
        viewport()->unsetCursor();
        insertView(m_insertKind, m_pressScene);
        emit insertFinished();
        return;
    }
    const int handle = handleAt(m_pressViewport);
    if (handle >= 0) {
        m_gesture = Gesture::Resizing;
        m_drag->beginResize(m_pressScene, handle, *selection().constFirst());
        return;
    }
    const bool toggle = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    ObjectItem* hit = itemAt(m_pressScene);
    m_pressedBand.clear();
    if (hit && hit->object()->isBand() && hit->mapFromScene(m_pressScene).y() > kBandGrip) {
        m_pressedBand = hit->object()->name();
        hit = nullptr;
    }
    if (hit) {
        const QString name = hit->object()->name();
        if (toggle) {
            QStringList names = m_selected;
            if (names.contains(name)) {
                names.removeAll(name);
            } else {
                names.append(name);
            }
            setSelectedNames(names);
        } else if (!m_selected.contains(name)) {
            setSelectedNames({name});
        }
        if (m_selected.contains(name)) {
            m_gesture = Gesture::Pending;
        }
        return;
    }
    m_rubberBase = toggle ? m_selected : QStringList();
    if (!toggle) {
        clearSelection();
    }
    m_gesture = Gesture::RubberBand;
    m_rubberBand = new QGraphicsRectItem;
    m_rubberBand->setPen(QPen(kSelectionColor, 0, Qt::DashLine));
    m_rubberBand->setBrush(QColor(0, 120, 215, 30));
    m_rubberBand->setZValue(2000);
    m_rubberBand->setRect(QRectF(m_pressScene, QSizeF(0, 0)));
    m_scene->addItem(m_rubberBand);
}

void DesignCanvas::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_textEditor) {
        commitTextEdit();
    }
    setFocus();
    const QPointF sheetPos = mapToScene(event->pos());
    // As on a desktop: the menu is about what is under the pointer; a selection it is part of stays.
    ObjectItem* hit = itemAt(sheetPos);
    if (hit && hit->object()->isBand() && hit->mapFromScene(sheetPos).y() > kBandGrip) {
        hit = nullptr;
    }
    if (hit) {
        if (!m_selected.contains(hit->object()->name())) {
            setSelectedNames({hit->object()->name()});
        }
    } else {
        clearSelection();
    }
    emit contextMenuRequested(event->globalPos(), sheetPos);
    event->accept();
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QPointF scenePos = mapToScene(pos);
    switch (m_gesture) {
    case Gesture::None:
        if (!m_inserting) {
            const int handle = handleAt(pos);
            static const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor,   Qt::SizeBDiagCursor,
                                                     Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                                     Qt::SizeBDiagCursor, Qt::SizeHorCursor};
            if (handle >= 0) {
                viewport()->setCursor(shapes[handle]);
            } else {
                viewport()->unsetCursor();
            }
        }
        QGraphicsView::mouseMoveEvent(event);
        return;
    case Gesture::Pending: {
        if ((pos - m_pressViewport).manhattanLength() < QApplication::startDragDistance()) {
            return;
        }
        m_gesture = Gesture::Moving;
        QList<ObjectItem*> items;
        const QList<ReportObject*> moving = topLevelOnly(selection());
        for (ReportObject* object : moving) {
            if (ObjectItem* item = itemOf(object)) {
                items.append(item);
            }
        }
        QList<QRectF> targets;
        if (m_preferences.guides) {
            // Every other view of the page, but not those that move along inside a moved one.
            for (const ObjectItem* item : m_items) {
                const ReportObject* object = item->object();
                bool carried = false;
                for (const ReportObject* up = object; up && !carried; up = up->parent()) {
                    carried = moving.contains(up);
                }
                if (object->isView() && !carried) {
                    targets.append(item->mapRectToScene(item->objectRect()));
                }
            }
        }
        // Guides catch within a few pixels on the screen, whatever the zoom.
        m_drag->setGuideTargets(targets, 5 / std::max(transform().m11(), 1e-6));
        m_drag->beginMove(m_pressScene, items);
        [[fallthrough]];
    }
    case Gesture::Moving: {
        if (m_drag->moveTo(scenePos)) {
            updateSelectionItems();
            showGuides();
        }
        return;
    }
    case Gesture::Resizing: {
        ReportObject* object = selection().value(0);
        ObjectItem* item = itemOf(object);
        if (!object || !item) {
            return;
        }
        // The object takes the new size while the gesture lasts so that it draws as it will be;
        // the document records the change when the button is released.
        const QPointF parentOrigin = item->parentItem() == m_pageItem ? marginOrigin(*page()) : QPointF();
        m_drag->resizeTo(scenePos, *object, *item, parentOrigin);
        if (m_values) {
            // The views around it print elsewhere with the new size too.
            placeItems();
        }
        updateSelectionItems();
        return;
    }
    case Gesture::RubberBand: {
        if (m_rubberBand) {
            m_rubberBand->setRect(QRectF(m_pressScene, scenePos).normalized());
        }
        return;
    }
    }
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    const Gesture gesture = m_gesture;
    m_gesture = Gesture::None;
    switch (gesture) {
    case Gesture::Moving:
        finishMove();
        break;
    case Gesture::Resizing:
        finishResize();
        break;
    case Gesture::RubberBand: {
        QRectF area;
        if (m_rubberBand) {
            area = m_rubberBand->rect();
            m_scene->removeItem(m_rubberBand);
            delete m_rubberBand;
            m_rubberBand = nullptr;
        }
        QStringList names = m_rubberBase;
        const QPoint pulled = event->position().toPoint() - m_pressViewport;
        if (pulled.manhattanLength() < QApplication::startDragDistance()) {
            // A click on a band's empty area selects the band.
            if (!m_pressedBand.isEmpty()) {
                if (names.contains(m_pressedBand)) {
                    names.removeAll(m_pressedBand);
                } else {
                    names.append(m_pressedBand);
                }
            }
            setSelectedNames(names);
            break;
        }
        for (ObjectItem* item : m_items) {
            const QString name = item->object()->name();
            if (item->object()->isView() && !names.contains(name) &&
                item->mapRectToScene(item->objectRect()).intersects(area)) {
                names.append(name);
            }
        }
        setSelectedNames(names);
        break;
    }
    default:
        break;
    }
}

void DesignCanvas::finishMove()
{
    m_drag->setGuideTargets({}, 0);
    const QList<ObjectItem*> moved = m_drag->takeMoved();
    const QPointF delta = m_drag->moveDelta();
    m_drag->clear();
    showGuides();
    if (moved.isEmpty() || delta.isNull()) {
        return;
    }
    const QStringList keep = m_selected;
    QList<ReportObject*> objects;
    for (ObjectItem* item : moved) {
        objects.append(item->object());
    }
    finishGesture(texts::stepMove(), keep, [&] {
        for (ReportObject* object : std::as_const(objects)) {
            if (!object->isBand()) {
                object->setLeft(object->left() + delta.x());
            }
            object->setTop(object->top() + delta.y());
        }
        // A view dropped over another band goes into that band.
        for (ReportObject* object : std::as_const(objects)) {
            if (!object->isView()) {
                continue;
            }
            ReportObject* target = containerAt(sheetRect(*object).center(), object->kind());
            if (target && target != object->parent()) {
                moveToParent(object, target);
            }
        }
    });
}

void DesignCanvas::finishGesture(const QString& step, const QStringList& keep, const std::function<void()>& change)
{
    try {
        m_document->change(step, change);
    } catch (const std::exception& error) {
        showError(error);
    }
    setSelectedNames(keep);
}

void DesignCanvas::finishResize()
{
    ReportObject* object = selection().value(0);
    if (!object) {
        return;
    }
    const QRectF start = m_drag->resizeStart();
    const QRectF final = m_drag->resizeRect();
    const QStringList keep = m_selected;
    // Back to where the gesture started, so that the step records the whole change.
    object->setGeometry(start.left(), start.top(), start.width(), start.height());
    if (final == start) {
        rebuild();
        return;
    }
    finishGesture(texts::stepResize(), keep, [&] {
        if (object->isBand()) {
            object->setHeight(final.height());
        } else {
            object->setGeometry(final.left(), final.top(), final.width(), final.height());
        }
    });
}

void DesignCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        ObjectItem* hit = itemAt(mapToScene(event->position().toPoint()));
        if (hit && hit->object()->isMemo()) {
            m_gesture = Gesture::None;
            beginTextEdit(static_cast<MemoView*>(hit->object()));
            return;
        }
    }
    QGraphicsView::mouseDoubleClickEvent(event);
}

void DesignCanvas::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const double step = (mods & (Qt::ControlModifier | Qt::AltModifier)) ? 1.0 : m_gridStep;
    double dx = 0;
    double dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    case Qt::Key_Escape:
        if (m_inserting) {
            m_inserting = false;
            viewport()->unsetCursor();
            emit insertFinished();
        } else {
            clearSelection();
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_selected.size() == 1) {
            if (auto* memo = dynamic_cast<MemoView*>(selection().value(0))) {
                beginTextEdit(memo);
                return;
            }
        }
        QGraphicsView::keyPressEvent(event);
        return;
    default:
        QGraphicsView::keyPressEvent(event);
        return;
    }
    if (m_selected.isEmpty()) {
        QGraphicsView::keyPressEvent(event);
        return;
    }
    if (mods & Qt::ShiftModifier) {
        resizeSelection(dx, dy);
    } else {
        moveSelection(dx, dy);
    }
}

void DesignCanvas::wheelEvent(QWheelEvent* event)
{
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
    QGraphicsView::scrollContentsBy(dx, dy);
    if (m_textEditor) {
        m_textEditor->move(m_textEditor->pos() + QPoint(dx, dy));
    }
    emit viewportMoved();
}

} // namespace reportdesigner
