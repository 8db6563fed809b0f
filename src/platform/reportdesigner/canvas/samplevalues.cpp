/*
 * Runs the report's preparer in design mode against sample rows and records, for each object, the
 * rectangle it printed in and, for views, the value and item it showed. layOut must run before
 * shown, printed and growth give anything but defaults; each call clears and rebuilds the three
 * maps, which are keyed by the objects' addresses. Datasets find their sample source by
 * case-insensitive name and otherwise use the report's own source. Bands that printed nothing get
 * a rectangle stacked below the band printed before them.
 */
#include "platform/reportdesigner/canvas/samplevalues.h"

#include "platform/report/layout/preparer.h"
#include "platform/report/model/band.h"
#include "platform/report/model/page.h"
#include "platform/report/model/report.h"
#include "platform/report/model/reporterror.h"
#include "platform/report/model/rowsource.h"
#include "platform/reportdesigner/document/editoperations.h"

#include <algorithm>

namespace reportdesigner {

using namespace report;

CanvasValues::CanvasValues(const Report& report, SampleRows rows) : m_report(report), m_rows(std::move(rows)) {}

CanvasValues::~CanvasValues() = default;

const CanvasValues::Shown& CanvasValues::shown(const View& view) const
{
    // A view with no entry gets one static empty value, so the returned reference stays valid.
    static const Shown none;
    const auto found = m_shown.constFind(&view);
    return found == m_shown.cend() ? none : *found;
}

void CanvasValues::layOut(const ReportPage& page)
{
    m_printed.clear();
    m_shown.clear();
    m_growth.clear();
    // The resolver captures this, so it reads m_rows while the preparer runs.
    Preparer preparer(m_report, Preparer::Mode::Design, [this](const QString& userName) -> RowSource* {
        for (const auto& [name, source] : m_rows) {
            if (name.compare(userName, Qt::CaseInsensitive) == 0) {
                return source.get();
            }
        }
        // Datasets the host has no sample for show what the report itself reads.
        return m_report.rowSource(userName);
    });
    // After a ReportError the prepared report is empty: no view gets a value and every band falls
    // to the stacking below.
    try {
        m_prepared = preparer.run();
    } catch (const ReportError&) {
        // Only the bounds on a prepared report stop a design preparation: the expressions show then.
        m_prepared = PreparedReport();
    }
    // The first item each view drew on each page: a band that prints again draws the same names
    // later.
    std::vector<QHash<QString, const PreparedItem*>> firstItems(m_prepared.pages.size());
    for (std::size_t index = 0; index < m_prepared.pages.size(); ++index) {
        for (const PreparedItem& item : m_prepared.pages[index].items) {
            firstItems[index].insert(itemName(item), &item); // insert keeps an existing entry
        }
    }
    for (const ObjectPlacement& placement : m_prepared.placements) {
        Printed printed;
        printed.rect = placement.rect;
        const ReportObject& object = *placement.object;
        if (object.isBand()) {
            // Growth is printed height beyond designed height and never negative, e.g. designed 40
            // and printed 65 give 25, printed 30 gives 0.
            m_growth.insert(static_cast<const Band*>(&object), std::max(0.0, placement.rect.height() - object.height()));
        } else if (object.isView()) {
            const auto& view = static_cast<const View&>(object);
            Shown shown;
            // Without a value, valid stays false and the text empty.
            shown.valid = placement.value.has_value();
            shown.text = placement.value.value_or(QString());
            // The page index is checked first, since a placement's page may be negative or past
            // the prepared pages.
            if (placement.page >= 0 && std::size_t(placement.page) < firstItems.size()) {
                if (const PreparedItem* item = firstItems[placement.page].value(object.name())) {
                    // Only text, QR and image items are kept as the printed item; other kinds
                    // leave it unset.
                    if (std::holds_alternative<TextItem>(*item) || std::holds_alternative<QrItem>(*item) ||
                        std::holds_alternative<ImageItem>(*item)) {
                        printed.item = *item;
                    }
                    if (const auto* text = std::get_if<TextItem>(item)) {
                        shown.cut = text->cut;
                    }
                }
            }
            m_shown.insert(&view, std::move(shown));
        }
        m_printed.insert(&object, std::move(printed));
    }
    // Bands that print nothing with these rows stand, as designed, below the band printed before them.
    std::vector<const Band*> bands;
    for (const auto& child : page.children()) {
        if (child->isBand()) {
            bands.push_back(static_cast<const Band*>(child.get()));
        }
    }
    // The stable sort keeps the page's order for bands with the same designed top.
    std::stable_sort(bands.begin(), bands.end(), [](const Band* a, const Band* b) { return a->top() < b->top(); });
    double y = page.topMarginMm() * kUnitsPerMm;
    const double left = page.leftMarginMm() * kUnitsPerMm;
    for (const Band* band : bands) {
        if (const auto found = m_printed.constFind(band); found != m_printed.cend()) {
            // A printed band moves y to its bottom, e.g. a bottom at 300 followed by an unprinted
            // band of height 50 gives that band 300 to 350 and y 350.
            y = std::max(y, found->rect.bottom());
            continue;
        }
        Printed printed;
        printed.rect = QRectF(left + band->left(), y, bandWidth(*band), band->height());
        m_printed.insert(band, printed);
        y += band->height();
    }
}

const CanvasValues::Printed* CanvasValues::printed(const ReportObject& object) const
{
    const auto found = m_printed.constFind(&object);
    // The pointer points into the map and stays valid until the next layOut.
    return found == m_printed.cend() ? nullptr : &*found;
}

double CanvasValues::growth(const Band& band) const
{
    // A band with no placement has no growth.
    return m_growth.value(&band, 0.0);
}

} // namespace reportdesigner
