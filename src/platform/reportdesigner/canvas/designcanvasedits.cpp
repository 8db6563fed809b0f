// The canvas's commands: each is one undo step on the selection or the shown page, and leaves the
// objects it made or kept selected.

#include "platform/reportdesigner/canvas/designcanvas.h"

#include "platform/report/model/band.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/page.h"
#include "platform/report/model/report.h"
#include "platform/report/model/reporterror.h"
#include "platform/reportdesigner/document/designdocument.h"
#include "platform/reportdesigner/designertexts.h"

#include "common/messagedialog.h"

#include <algorithm>

namespace reportdesigner {

using namespace report;

void DesignCanvas::placeAt(ReportObject& object, QPointF sheetPos) const
{
    // The sheet position is made relative to the parent as it is drawn now: the parent's origin
    // plus the offset at which its band is shown. Without a parent, no offset is added. placeAt
    // reads object.parent(), so it must run after the object has been added to its container.
    const QPointF origin = parentOrigin(object) + (object.parent() ? shownOffset(*object.parent()) : QPointF());
    // The coordinate is snapped and then floored at zero, so a point left of or above the parent
    // puts the object on the parent's edge. Only the lower bound is enforced here.
    object.setLeft(std::max(0.0, snap(sheetPos.x() - origin.x())));
    object.setTop(std::max(0.0, snap(sheetPos.y() - origin.y())));
}

void DesignCanvas::changeAndSelect(const QString& text, const std::function<QList<ReportObject*>()>& edit)
{
    // The names are filled in while the change runs, from the objects the edit returns. The
    // selection is then restored by name once the change is done.
    QStringList names;
    try {
        m_document->change(text, [&] {
            const QList<ReportObject*> result = edit();
            for (const ReportObject* object : result) {
                names.append(object->name());
            }
        });
    } catch (const std::exception& error) {
        // When the document refuses the change, the error is shown and the method returns early.
        // The selection is left exactly as it was.
        common::ShowErrorMessage(error);
        return;
    }
    setSelectedNames(names);
}

// Unlike changeAndSelect, this always selects `keep` afterwards, whether or not the change
// succeeded.
void DesignCanvas::finishGesture(const QString& step, const QStringList& keep, const std::function<void()>& change)
{
    try {
        m_document->change(step, change);
    } catch (const std::exception& error) {
        common::ShowErrorMessage(error);
    }
    setSelectedNames(keep);
}

// ---- commands

void DesignCanvas::moveSelection(double dx, double dy)
{
    // Moving goes through topLevelOnly, while resizing works on the full selection.
    const QList<ReportObject*> moving = topLevelOnly(selection());
    if (moving.isEmpty()) {
        return;
    }
    // The names are copied before the change and set again after it, so the same objects stay
    // selected.
    const QStringList keep = m_selected;
    // A refusal thrown by change is not caught here; it goes to the caller.
    m_document->change(texts::stepMove(), [&] {
        for (ReportObject* object : moving) {
            // Bands only move vertically. With dx 8 and dy -4, a memo goes 8 right and 4 up, while
            // a band in the same selection only goes 4 up.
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
                // Sizes never drop below zero: width 5 with dw -8 gives 0. Bands keep their width
                // and take only the height change.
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
    // The names are cleared before the removal, so deleted objects are not selected again. The
    // selection items and the signal are then updated directly.
    m_selected.clear();
    m_document->change(texts::withoutAccelerator(texts::cmdDelete()), [&] { removeObjects(chosen); });
    updateSelectionItems();
    emit selectionChanged();
}

void DesignCanvas::alignSelection(Alignment alignment)
{
    // There is no empty check here: align is called, and one undo step is made, even with nothing
    // selected.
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
    // Walks up from the first selected object through its parents until a band is found. A
    // selected band counts itself, and a memo inside band Data1 finds Data1. A view with no band
    // above it stops the command.
    for (ReportObject* object = chosen.value(0); object && !band; object = object->parent()) {
        if (object->isBand()) {
            band = object;
        }
    }
    if (!band) {
        return;
    }
    const QStringList keep = m_selected;
    // Only the band itself is passed; mirrorHorizontally works out which views that covers.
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
    // Mirrors every view that viewsOnPage yields for the shown page, whatever is selected. The
    // selection is kept.
    m_document->change(texts::stepMirror(), [&] { mirrorHorizontally(viewsOnPage(*shown)); });
    setSelectedNames(keep);
}

void DesignCanvas::bringSelectionToFront()
{
    const QList<ReportObject*> chosen = selection();
    // The objects bringToFront returns become the new selection.
    changeAndSelect(texts::withoutAccelerator(texts::cmdBringToFront()), [&] { return bringToFront(chosen); });
}

void DesignCanvas::sendSelectionToBack()
{
    const QList<ReportObject*> chosen = selection();
    changeAndSelect(texts::withoutAccelerator(texts::cmdSendToBack()), [&] { return sendToBack(chosen); });
}

ReportObject* DesignCanvas::insertView(ViewKind kind, QPointF sheetPos)
{
    ReportPage* shown = page();
    if (!shown) {
        return nullptr;
    }
    QString name;
    changeAndSelect(texts::stepInsert().arg(texts::kindName(objectKindOf(kind))), [&]() -> QList<ReportObject*> {
        // A view goes into the band at the point; where there is none, it goes straight onto the
        // page.
        ReportObject* container = containerAt(sheetPos, ObjectKind::Memo);
        if (!container) {
            container = shown;
        }
        std::unique_ptr<View> view = createView(kind, *m_document->report(), m_settings, readsRightToLeft(*shown));
        // Adding comes before placeAt, because placeAt needs the parent in order to turn the sheet
        // point into local coordinates.
        ReportObject* added = container->addChild(std::move(view));
        placeAt(*added, sheetPos);
        name = added->name();
        return {added};
    });
    // The result is looked up by name in the report after the change, rather than kept as a
    // pointer from inside it.
    return m_document->report()->findObject(name);
}

ReportObject* DesignCanvas::insertView(ViewKind kind, QPointF from, QPointF to)
{
    ReportPage* shown = page();
    if (!shown) {
        return nullptr;
    }
    QString name;
    changeAndSelect(texts::stepInsert().arg(texts::kindName(objectKindOf(kind))), [&]() -> QList<ReportObject*> {
        ReportObject* container = containerAt(from, ObjectKind::Memo);
        if (!container) {
            container = shown;
        }
        std::unique_ptr<View> view = createView(kind, *m_document->report(), m_settings, readsRightToLeft(*shown));
        ReportObject* added = container->addChild(std::move(view));
        // The container's own area: a band's strip, or the page's printable area.
        const QSizeF room = container->isBand() ? QSizeF(bandWidth(static_cast<const Band&>(*container)),
                                                         container->height())
                                                : QSizeF(shown->contentWidth(), shown->contentHeight());
        // Where the container is drawn: in the data views a band is drawn where it prints.
        const QPointF origin = parentOrigin(*added) + shownOffset(*container);
        // Normalizing lets the drag go any way. From (200,50) to (120,30) with origin (40,20), the
        // rectangle is (80,10) to (160,30).
        const QRectF dragged = QRectF(from - origin, to - origin).normalized();
        // Each edge is snapped first and then kept within 0 and the container's width or height.
        const auto inside = [this](double value, double limit) { return std::clamp(snap(value), 0.0, limit); };
        double left = inside(dragged.left(), room.width());
        double top = inside(dragged.top(), room.height());
        double right = inside(dragged.right(), room.width());
        double bottom = inside(dragged.bottom(), room.height());
        // A line may be flat; anything else keeps at least a grid step of each side.
        if (kind != ViewKind::Line) {
            // The least side is one grid step when snapping is on, otherwise 1.
            const double least = std::max(m_snap ? m_gridStep : 1.0, 1.0);
            const auto widen = [least](double& low, double& high, double limit) {
                if (high - low < least) {
                    // With grid 8, edges 40 and 42 become 40 and 48. Near the limit 100, a low
                    // edge of 98 gives 92 and 100, so the view stays inside and keeps its size.
                    high = std::min(low + least, limit);
                    low = std::max(0.0, high - least);
                }
            };
            widen(left, right, room.width());
            widen(top, bottom, room.height());
        }
        added->setGeometry(left, top, right - left, bottom - top);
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
        // Where the band lands on the page is up to addBand; the new band is selected afterwards.
        Band* band = addBand(*shown, type);
        name = band->name();
        return {band};
    });
    return m_document->report()->findObject(name);
}

ReportObject* DesignCanvas::insertField(const QString& dataSet, const QString& field, QPointF sheetPos)
{
    // Unlike insertView, there is no fallback to the page: without a band at the point, nothing is
    // made.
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
    // An empty selection gives an empty byte array, and pasteTemplate ignores empty data.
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
        // The target is the selected band itself, or the parent of the first selected object.
        container = first->isBand() ? first : first->parent();
    }
    if (!container) {
        // The fallback is the page's first band in child order; if the page has none, the
        // container stays null when handed to insertTemplate.
        for (const auto& child : shown->children()) {
            if (child->isBand()) {
                container = child.get();
                break;
            }
        }
    }
    QList<ReportObject*> added;
    changeAndSelect(texts::withoutAccelerator(texts::cmdPaste()), [&] {
        added = insertTemplate(data, *shown, container, offset);
        return added;
    });
    // The result is the selection after the change, not `added`. After a refused paste, it is the
    // old selection.
    return selection();
}

} // namespace reportdesigner
