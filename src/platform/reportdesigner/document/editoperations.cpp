/*
 * Edits and geometry helpers that work directly on the report tree. Positions are kept in each
 * object's parent coordinates; parentOrigin and sheetRect turn them into sheet coordinates so that
 * objects in different bands can be compared, aligned, mirrored or moved between containers.
 * Restacking and reparenting clone an object, remove the original and add the clone, so callers
 * must switch to the returned pointers. The clipboard form is a whole template whose page holds
 * copies of the objects, with views placed by their sheet position and read back by
 * templateTopLeft and insertTemplate.
 */
#include "platform/reportdesigner/document/editoperations.h"

#include "platform/report/model/lineview.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/page.h"
#include "platform/report/model/pictureview.h"
#include "platform/report/model/qrview.h"
#include "platform/report/model/rectview.h"
#include "platform/report/model/report.h"
#include "platform/report/model/reporterror.h"
#include "platform/reportdesigner/document/objectclone.h"

#include <QSet>

#include <algorithm>
#include <functional>
#include <optional>

namespace reportdesigner {

using namespace report;

namespace {

// No space is left between bands, so addBand starts a new band exactly at the bottom of the lowest
// one.
constexpr double kBandGap = 0;
constexpr double kDefaultBandHeight = 40;

// Checks only the object's ancestors, not the object itself, so a listed object is never excluded
// just for being in the set.
bool hasAncestorIn(const ReportObject* object, const QSet<const ReportObject*>& set)
{
    for (const ReportObject* p = object->parent(); p; p = p->parent()) {
        if (set.contains(p)) {
            return true;
        }
    }
    return false;
}

// Linear scan of the parent's children; -1 for an object without a parent. bringToFront sorts by
// this to keep the current order.
int childIndex(const ReportObject* object)
{
    const ReportObject* parent = object->parent();
    if (!parent) {
        return -1;
    }
    const auto& children = parent->children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i].get() == object) {
            return int(i);
        }
    }
    return -1;
}

// Takes an object out of its parent and puts a copy back at the end of the parent's children.
ReportObject* readd(ReportObject* object)
{
    // The parent and the clone are taken before removeObject, and the original pointer is not used
    // after it; the caller receives the copy, which is now the parent's last child.
    ReportObject* parent = object->parent();
    Report* report = object->report();
    std::unique_ptr<ReportObject> copy = cloneObject(*object);
    report->removeObject(object);
    return parent->addChild(std::move(copy));
}

} // namespace

ReportPage* pageOf(const ReportObject* object)
{
    // Starts at the object itself, so a page returns itself.
    for (const ReportObject* o = object; o; o = o->parent()) {
        if (o->kind() == ObjectKind::ReportPage) {
            return const_cast<ReportPage*>(static_cast<const ReportPage*>(o));
        }
    }
    return nullptr;
}

// Children of a page start at its margins (converted from mm); deeper objects add their parent's
// left and top on top of the parent's own origin. A memo in a band at top 40 on a page whose
// margins give (m, n) starts at (m, n + 40). An object without a parent starts at (0, 0).
QPointF parentOrigin(const ReportObject& object)
{
    const ReportObject* parent = object.parent();
    if (!parent) {
        return {};
    }
    if (parent->kind() == ObjectKind::ReportPage) {
        const auto* page = static_cast<const ReportPage*>(parent);
        return QPointF(page->leftMarginMm() * kUnitsPerMm, page->topMarginMm() * kUnitsPerMm);
    }
    return parentOrigin(*parent) + QPointF(parent->left(), parent->top());
}

double bandWidth(const Band& band)
{
    // A width of zero or less means the band sets none; a band on no page then has width 0.
    if (band.width() > 0) {
        return band.width();
    }
    const ReportPage* page = pageOf(&band);
    return page ? page->contentWidth() : 0;
}

QRectF sheetRect(const ReportObject& object)
{
    const QPointF origin = parentOrigin(object) + QPointF(object.left(), object.top());
    // Bands go through bandWidth so that a band without a width spans the printable width.
    const double width = object.isBand() ? bandWidth(static_cast<const Band&>(object)) : object.width();
    return QRectF(origin, QSizeF(width, object.height()));
}

// Keeps the input order, drops duplicates and every object that has an ancestor in the list:
// [band, memo in that band, band again] gives [band].
QList<ReportObject*> topLevelOnly(const QList<ReportObject*>& objects)
{
    const QSet<const ReportObject*> set(objects.cbegin(), objects.cend());
    QList<ReportObject*> result;
    for (ReportObject* object : objects) {
        if (!hasAncestorIn(object, set) && !result.contains(object)) {
            result.append(object);
        }
    }
    return result;
}

ObjectKind objectKindOf(ViewKind kind)
{
    switch (kind) {
    case ViewKind::Memo:
        return ObjectKind::Memo;
    case ViewKind::Picture:
        return ObjectKind::Picture;
    case ViewKind::Qr:
        return ObjectKind::Qr;
    case ViewKind::Line:
        return ObjectKind::Line;
    case ViewKind::Rect:
        return ObjectKind::Rect;
    }
    // Reached only for a value outside the enumerators.
    return ObjectKind::Memo;
}

// Walks the whole subtree, container included. A memo set to Auto votes by its text: right to left
// when the text starts that way, left to right only if it holds a letter, so empty or digits-only
// memos do not vote. A tie gives false.
bool readsRightToLeft(const ReportObject& container)
{
    int rightToLeft = 0;
    int leftToRight = 0;
    // A std::function so that the lambda can call itself for the children.
    const std::function<void(const ReportObject&)> count = [&](const ReportObject& object) {
        if (const auto* memo = dynamic_cast<const MemoView*>(&object)) {
            // The direction set on the memo, else the one its text starts with.
            switch (memo->direction()) {
            case MemoView::Direction::RightToLeft:
                ++rightToLeft;
                break;
            case MemoView::Direction::LeftToRight:
                ++leftToRight;
                break;
            case MemoView::Direction::Auto:
                if (memo->text().isRightToLeft()) {
                    ++rightToLeft;
                } else if (std::any_of(memo->text().cbegin(), memo->text().cend(),
                                       [](QChar c) { return c.isLetter(); })) {
                    ++leftToRight;
                }
                break;
            }
        }
        for (const auto& child : object.children()) {
            count(*child);
        }
    };
    count(container);
    return rightToLeft > leftToRight;
}

// Every view is created at (0, 0) with a fixed size and the report's next free name for its stem;
// the caller places it. nullptr only for a value outside the enumerators.
std::unique_ptr<View> createView(ViewKind kind, const Report& report, const DesignerSettings& settings,
                                 bool rightToLeft)
{
    switch (kind) {
    case ViewKind::Memo: {
        auto memo = std::make_unique<MemoView>(report.uniqueName(QStringLiteral("Memo")));
        memo->setFontFamily(settings.defaultFontFamily);
        memo->setFontHeight(settings.defaultFontHeight);
        memo->setFontStyle(settings.defaultFontStyle);
        memo->setTextColor(settings.defaultTextColor);
        memo->setGeometry(0, 0, 96, 20);
        // Only memos take the direction; other views ignore rightToLeft.
        if (rightToLeft) {
            memo->setDirection(MemoView::Direction::RightToLeft);
            memo->setHAlign(MemoView::HAlign::Right);
        }
        return memo;
    }
    case ViewKind::Picture: {
        auto picture = std::make_unique<PictureView>(report.uniqueName(QStringLiteral("Picture")));
        picture->setGeometry(0, 0, 96, 96);
        return picture;
    }
    case ViewKind::Qr: {
        auto qr = std::make_unique<QrView>(report.uniqueName(QStringLiteral("QRCode")));
        qr->setText(QStringLiteral("12345678"));
        qr->setGeometry(0, 0, 84, 84);
        return qr;
    }
    case ViewKind::Line: {
        auto line = std::make_unique<LineView>(report.uniqueName(QStringLiteral("Line")));
        line->setGeometry(0, 0, 96, 0);
        return line;
    }
    case ViewKind::Rect: {
        auto rect = std::make_unique<RectView>(report.uniqueName(QStringLiteral("Rect")));
        rect->setGeometry(0, 0, 96, 48);
        return rect;
    }
    }
    return nullptr;
}

Band* addBand(ReportPage& page, Band::Type type)
{
    Report* report = page.report();
    // Only bands count; a page without bands gets its first band at top 0. Bands at top 0 height
    // 40 and top 40 height 60 put the new one at top 100.
    double bottom = 0;
    for (const auto& child : page.children()) {
        if (child->isBand()) {
            bottom = std::max(bottom, child->top() + child->height() + kBandGap);
        }
    }
    // The probe exists only to get the name stem for this band type; its own name is never used.
    Band probe(QStringLiteral("probe"), type);
    auto band = std::make_unique<Band>(report->uniqueName(nameStem(probe)), type);
    band->setGeometry(0, bottom, page.contentWidth(), kDefaultBandHeight);
    // A data band reads the report's first data set when there is one; otherwise its data set is
    // left unset.
    if (band->isDataBand() && !report->dataSetNames().isEmpty()) {
        band->setDataSet(report->dataSetNames().constFirst());
    }
    return page.addChild(std::move(band));
}

void applyPageDefaults(ReportPage& page, const DesignerSettings& settings)
{
    page.setPaperName(settings.defaultPaperName);
    page.setOrientation(settings.defaultLandscape ? ReportPage::Orientation::Landscape
                                                  : ReportPage::Orientation::Portrait);
    page.setMarginsMm(settings.defaultLeftMargin, settings.defaultTopMargin, settings.defaultRightMargin,
                      settings.defaultBottomMargin);
}

ReportPage* addPage(Report& report, const DesignerSettings& settings)
{
    auto page = std::make_unique<ReportPage>(report.uniqueName(QStringLiteral("Page")));
    applyPageDefaults(*page, settings);
    return report.addPage(std::move(page));
}

namespace {

// Stops descending at a view, so views nested inside a view are not collected on their own; a view
// reached twice is listed once.
void collectViews(ReportObject* object, QList<ReportObject*>& views)
{
    if (object->isView()) {
        if (!views.contains(object)) {
            views.append(object);
        }
        return;
    }
    for (const auto& child : object->children()) {
        collectViews(child.get(), views);
    }
}

} // namespace

QList<ReportObject*> viewsOnPage(const ReportPage& page)
{
    QList<ReportObject*> views;
    for (const auto& child : page.children()) {
        collectViews(child.get(), views);
    }
    return views;
}

void mirrorHorizontally(const QList<ReportObject*>& objects)
{
    QList<ReportObject*> views;
    for (ReportObject* object : objects) {
        // Pages are skipped even when listed; bands and views contribute the views they hold.
        if (!object->isPage()) {
            collectViews(object, views);
        }
    }
    // A view inside a selected view is carried along with it, not mirrored on its own.
    for (ReportObject* view : topLevelOnly(views)) {
        const ReportPage* page = pageOf(view);
        if (!page) {
            continue;
        }
        // x is measured from the printable left edge. With content width 700, a view at x 100 and
        // width 50 mirrors to 550, so its left grows by 450; adding the difference works in any
        // parent's coordinates.
        const double printableLeft = page->leftMarginMm() * kUnitsPerMm;
        const double x = sheetRect(*view).left() - printableLeft;
        const double mirrored = page->contentWidth() - x - view->width();
        view->setLeft(view->left() + (mirrored - x));
        // Centred and other alignments stay as they are.
        if (auto* memo = dynamic_cast<MemoView*>(view)) {
            if (memo->hAlign() == MemoView::HAlign::Left) {
                memo->setHAlign(MemoView::HAlign::Right);
            } else if (memo->hAlign() == MemoView::HAlign::Right) {
                memo->setHAlign(MemoView::HAlign::Left);
            }
        }
    }
}

void align(const QList<ReportObject*>& objects, Alignment alignment)
{
    QList<ReportObject*> views;
    for (ReportObject* object : objects) {
        // Only views take part; bands and pages in the list are ignored, and the list's order is
        // kept so that its first view is the reference.
        if (object->isView()) {
            views.append(object);
        }
    }
    if (views.size() < 2) {
        return;
    }
    const QRectF reference = sheetRect(*views.constFirst());
    // Converts a sheet position into the object's parent coordinates, so views in different bands
    // line up on the sheet.
    const auto moveTo = [](ReportObject* object, double sheetX, double sheetY) {
        const QPointF origin = parentOrigin(*object);
        object->setLeft(sheetX - origin.x());
        object->setTop(sheetY - origin.y());
    };
    if (alignment == Alignment::DistributeH || alignment == Alignment::DistributeV) {
        // Distribution needs at least three views; two are left as they are.
        if (views.size() < 3) {
            return;
        }
        const bool horizontal = alignment == Alignment::DistributeH;
        // Sorted by sheet position; the reference plays no part in distribution.
        std::sort(views.begin(), views.end(), [horizontal](ReportObject* a, ReportObject* b) {
            const QRectF ra = sheetRect(*a);
            const QRectF rb = sheetRect(*b);
            return horizontal ? ra.left() < rb.left() : ra.top() < rb.top();
        });
        // Equal gaps between neighbours, the outermost two staying where they are.
        double total = 0;
        for (ReportObject* view : views) {
            total += horizontal ? view->width() : view->height();
        }
        const QRectF first = sheetRect(*views.constFirst());
        const QRectF last = sheetRect(*views.constLast());
        const double span = horizontal ? last.right() - first.left() : last.bottom() - first.top();
        const double gap = (span - total) / double(views.size() - 1);
        double position = horizontal ? first.left() : first.top();
        for (ReportObject* view : views) {
            const QRectF r = sheetRect(*view);
            if (horizontal) {
                moveTo(view, position, r.top());
                position += view->width() + gap;
            } else {
                moveTo(view, r.left(), position);
                position += view->height() + gap;
            }
        }
        return;
    }
    // Starts at 1: the reference itself never moves. SameWidth and SameHeight change the size
    // only, keeping the position.
    for (qsizetype i = 1; i < views.size(); ++i) {
        ReportObject* view = views.at(i);
        const QRectF r = sheetRect(*view);
        switch (alignment) {
        case Alignment::Left:
            moveTo(view, reference.left(), r.top());
            break;
        case Alignment::Right:
            moveTo(view, reference.right() - r.width(), r.top());
            break;
        case Alignment::Top:
            moveTo(view, r.left(), reference.top());
            break;
        case Alignment::Bottom:
            moveTo(view, r.left(), reference.bottom() - r.height());
            break;
        case Alignment::HCenter:
            moveTo(view, reference.center().x() - r.width() / 2, r.top());
            break;
        case Alignment::VCenter:
            moveTo(view, r.left(), reference.center().y() - r.height() / 2);
            break;
        case Alignment::SameWidth:
            view->setWidth(reference.width());
            break;
        case Alignment::SameHeight:
            view->setHeight(reference.height());
            break;
        default:
            break;
        }
    }
}

QList<ReportObject*> bringToFront(const QList<ReportObject*>& objects)
{
    // Sorted by current index so that, re-added one by one at the end, the objects keep their
    // order among themselves. Objects without a parent are left out of the result.
    QList<ReportObject*> ordered = topLevelOnly(objects);
    std::sort(ordered.begin(), ordered.end(),
              [](ReportObject* a, ReportObject* b) { return childIndex(a) < childIndex(b); });
    QList<ReportObject*> result;
    for (ReportObject* object : ordered) {
        if (object->parent()) {
            result.append(readd(object));
        }
    }
    return result;
}

QList<ReportObject*> sendToBack(const QList<ReportObject*>& objects)
{
    // Instead of moving the chosen objects, every other sibling is re-added at the end in its
    // order, which leaves the chosen ones first.
    const QList<ReportObject*> chosen = topLevelOnly(objects);
    QSet<ReportObject*> parents;
    for (ReportObject* object : chosen) {
        if (object->parent()) {
            parents.insert(object->parent());
        }
    }
    // Every sibling that is not chosen goes to the top, in its order; the chosen ones end up below.
    const QSet<const ReportObject*> chosenSet(chosen.cbegin(), chosen.cend());
    // Names are taken before any re-adding; the result is then found by name in the report, and a
    // name not found is left out.
    QStringList chosenNames;
    for (ReportObject* object : chosen) {
        chosenNames.append(object->name());
    }
    // An empty selection gives no report and so an empty result.
    Report* report = chosen.isEmpty() ? nullptr : chosen.constFirst()->report();
    for (ReportObject* parent : std::as_const(parents)) {
        // The other siblings are gathered first because readd changes the children list that is
        // being walked.
        std::vector<ReportObject*> others;
        for (const auto& child : parent->children()) {
            if (!chosenSet.contains(child.get())) {
                others.push_back(child.get());
            }
        }
        for (ReportObject* other : others) {
            readd(other);
        }
    }
    QList<ReportObject*> result;
    for (const QString& name : std::as_const(chosenNames)) {
        if (ReportObject* object = report ? report->findObject(name) : nullptr) {
            result.append(object);
        }
    }
    return result;
}

ReportObject* moveToParent(ReportObject* view, ReportObject* container)
{
    // Returns the view unchanged when either pointer is null, the view is already in the container
    // or the container refuses its kind.
    if (!view || !container || view->parent() == container || !container->acceptsChild(view->kind())) {
        return view;
    }
    // The sheet place is read while the view still has its old parent; after the move the clone is
    // set to the same place in the container's coordinates, and the caller must use the returned
    // pointer.
    const QRectF onSheet = sheetRect(*view);
    Report* report = view->report();
    std::unique_ptr<ReportObject> copy = cloneObject(*view);
    report->removeObject(view);
    ReportObject* added = container->addChild(std::move(copy));
    const QPointF origin = parentOrigin(*added);
    added->setLeft(onSheet.left() - origin.x());
    added->setTop(onSheet.top() - origin.y());
    return added;
}

void removeObjects(const QList<ReportObject*>& objects)
{
    // No object is removed after an ancestor of it in the list; objects without a report are
    // skipped.
    for (ReportObject* object : topLevelOnly(objects)) {
        if (object->report()) {
            object->report()->removeObject(object);
        }
    }
}

QByteArray objectsToTemplate(const QList<ReportObject*>& objects)
{
    Report holder;
    // Relies on a new Report holding one page to start with. The page takes the paper, orientation
    // and margins of the first object's page, if that object is on one.
    ReportPage* page = holder.reportPages().front();
    if (const ReportPage* source = objects.isEmpty() ? nullptr : pageOf(objects.constFirst())) {
        page->setPaperName(source->paperName());
        page->setPaperSizeMm(source->paperWidthMm(), source->paperHeightMm());
        page->setOrientation(source->orientation());
        page->setMarginsMm(source->leftMarginMm(), source->topMarginMm(), source->rightMarginMm(),
                           source->bottomMarginMm());
    }
    const QPointF origin(page->leftMarginMm() * kUnitsPerMm, page->topMarginMm() * kUnitsPerMm);
    for (ReportObject* object : topLevelOnly(objects)) {
        if (object->isPage()) {
            continue;
        }
        std::unique_ptr<ReportObject> copy = cloneObject(*object);
        // Bands are copied with their own coordinates and the views inside them; pages are
        // skipped.
        if (object->isView()) {
            // Views keep their place on the sheet, whatever band they came from.
            const QRectF r = sheetRect(*object);
            copy->setLeft(r.left() - origin.x());
            copy->setTop(r.top() - origin.y());
        }
        page->addChild(std::move(copy));
    }
    return holder.saveToData();
}

// Takes the smallest sheet x and the smallest sheet y separately, so the point need not be any one
// view's corner: views at (10, 50) and (40, 20), in page coordinates, give the margin origin plus
// (10, 20). Bands are skipped.
std::optional<QPointF> templateTopLeft(const QByteArray& data)
{
    Report holder;
    holder.loadFromData(data);
    const std::vector<ReportPage*> pages = holder.reportPages();
    if (pages.empty()) {
        return std::nullopt;
    }
    const ReportPage* source = pages.front();
    const QPointF sourceOrigin(source->leftMarginMm() * kUnitsPerMm, source->topMarginMm() * kUnitsPerMm);
    std::optional<QPointF> topLeft;
    for (const auto& child : source->children()) {
        if (child->isBand()) {
            continue;
        }
        const QPointF at = sourceOrigin + QPointF(child->left(), child->top());
        topLeft = topLeft ? QPointF(std::min(topLeft->x(), at.x()), std::min(topLeft->y(), at.y())) : at;
    }
    return topLeft;
}

// Only the template's first page is read; a template without pages adds nothing.
QList<ReportObject*> insertTemplate(const QByteArray& data, ReportPage& page, ReportObject* container, QPointF offset)
{
    Report holder;
    holder.loadFromData(data);
    const std::vector<ReportPage*> pages = holder.reportPages();
    if (pages.empty()) {
        return {};
    }
    const ReportPage* source = pages.front();
    const QPointF sourceOrigin(source->leftMarginMm() * kUnitsPerMm, source->topMarginMm() * kUnitsPerMm);
    Report* report = page.report();
    // A container that is missing or does not accept a memo is replaced by the page itself.
    if (!container || !container->acceptsChild(ObjectKind::Memo)) {
        container = &page;
    }
    QList<ReportObject*> added;
    for (const auto& child : source->children()) {
        std::unique_ptr<ReportObject> copy = cloneObject(*child);
        // Names are made unique against the target report before the copy is added.
        makeNamesUnique(*copy, *report);
        if (copy->isBand()) {
            // The bottom is found again for each band, so several bands stack in their template
            // order; no gap is left.
            double bottom = 0;
            for (const auto& existing : page.children()) {
                if (existing->isBand()) {
                    bottom = std::max(bottom, existing->top() + existing->height());
                }
            }
            copy->setTop(bottom);
            added.append(page.addChild(std::move(copy)));
            continue;
        }
        // Added first, because parentOrigin needs the parent; the sheet place from the template
        // plus the offset is then converted into the container's coordinates.
        ReportObject* placed = container->addChild(std::move(copy));
        const QPointF sheet = sourceOrigin + QPointF(child->left(), child->top()) + offset;
        const QPointF origin = parentOrigin(*placed);
        placed->setLeft(sheet.x() - origin.x());
        placed->setTop(sheet.y() - origin.y());
        added.append(placed);
    }
    return added;
}

} // namespace reportdesigner
