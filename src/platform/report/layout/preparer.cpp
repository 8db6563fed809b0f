/*
 * Turns a report template into prepared pages. `run` compiles every view's expressions once, then
 * lays out each report page band by band. A band that does not fit moves to a new page, and a band
 * taller than a page is split between pages. The members `m_y`, `m_bottom`, `m_hasBody` and the
 * column state (`m_columnBand`, `m_column`, `m_rowTop`) carry the current position between
 * `printBand`, `startPage`, `finishPage` and `continueOnNextPages`. `layoutAll` resets pages,
 * placements and item counts, so the layout can run twice. The text-layout, QR-symbol and glyph
 * caches, and the set of warnings already given, are kept across both runs.
 */
#include "platform/report/layout/preparer.h"

#include "common/textutil.h"

#include "platform/report/layout/memofit.h"
#include "platform/report/layout/textfont.h"
#include "platform/report/layout/viewlayout.h"
#include "platform/report/model/band.h"
#include "platform/report/model/imagedata.h"
#include "platform/report/model/lineview.h"
#include "platform/report/model/pictureview.h"
#include "platform/report/model/qrview.h"
#include "platform/report/model/rectview.h"
#include "platform/report/model/report.h"
#include "platform/report/model/reporterror.h"
#include "platform/report/output/pagepainter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace report {

// One view's expressions, compiled once and read on every row. `binding` is set only when the view
// names both a dataset and a field. For QR symbols and pictures it wins over `text`; for a memo it
// is used only when the text template is empty. `embedded` holds a picture's own image, decoded at
// compile time and only when there is no binding.
struct Preparer::Compiled {
    TextTemplate text;
    const ExprNode* binding = nullptr;
    QFont font;
    QImage embedded;
};

Preparer::Preparer(const Report& report, Mode mode, ExpressionCompiler::SourceLookup sources)
    : m_report(report), m_mode(mode), m_compiler(report, std::move(sources))
{
}

Preparer::~Preparer() = default;

// Every error about an object ends up as one ReportError of the form "\"NAME\": message". A
// common::Error gives its own message, and any other exception gives its what() text. For example,
// a view "Total" failing with "division by zero" yields "\"Total\": division by zero".
void Preparer::rethrow(const ReportObject& object, const std::exception& error) const
{
    const auto* own = dynamic_cast<const common::Error*>(&error);
    const QString message = own ? own->message() : QString::fromLocal8Bit(error.what());
    throw ReportError(QStringLiteral("\"%1\": %2").arg(common::isolatedWhenRightToLeft(object.name()), message));
}

PreparedReport Preparer::run()
{
    // Fixed once, so every page and both layout passes print the same time.
    m_context.now = QDateTime::currentDateTime();
    compileAll();
    // Fields read outside their own data band (a title, a header) show the first row.
    for (RowSource* source : m_compiler.usedSources()) {
        source->first();
    }
    layoutAll();
    // When no expression asks for the page count, one pass is enough; otherwise the second pass
    // reruns everything with `totalPages` taken from the first pass. Sources are rewound again,
    // because the first pass left them on their first row only through the rewind in
    // printDataBand.
    if (m_compiler.usesTotalPages()) {
        // The page count is known only after a first layout; the second one prints it.
        m_context.totalPages = int(m_result.pages.size());
        for (RowSource* source : m_compiler.usedSources()) {
            source->first();
        }
        layoutAll();
    }
    return std::move(m_result);
}

// Walks every object of every report page depth-first with an explicit stack. Since compiled
// results go into a map keyed by view, the visiting order does not matter. Band references are
// checked only when printing. In design mode a view whose compilation fails gets no entry in
// `m_compiled`, and addView then leaves it out.
void Preparer::compileAll()
{
    for (const ReportPage* page : m_report.reportPages()) {
        std::vector<const ReportObject*> pending{page};
        while (!pending.empty()) {
            const ReportObject* object = pending.back();
            pending.pop_back();
            for (const auto& child : object->children()) {
                pending.push_back(child.get());
            }
            // An unknown dataset or master band is an error only in print mode. In design mode
            // rowSource returning null makes printDataBand fall back to the band's row count.
            if (object->isBand() && m_mode == Mode::Print) {
                const auto& band = static_cast<const Band&>(*object);
                if (!band.dataSet().isEmpty() && !m_compiler.rowSource(band.dataSet())) {
                    throw ReportError(QStringLiteral("\"%1\": %2")
                                          .arg(common::isolatedWhenRightToLeft(band.name()),
                                               QCoreApplication::translate("report", "unknown dataset \"%1\"")
                                                   .arg(common::isolatedWhenRightToLeft(band.dataSet()))));
                }
                if (!band.master().isEmpty() && !m_report.findObject<Band>(band.master())) {
                    throw ReportError(QStringLiteral("\"%1\": %2")
                                          .arg(common::isolatedWhenRightToLeft(band.name()),
                                               QCoreApplication::translate("report", "unknown master band \"%1\"")
                                                   .arg(common::isolatedWhenRightToLeft(band.master()))));
                }
            } else if (object->isView()) {
                try {
                    compileView(static_cast<const View&>(*object));
                } catch (const ReportError& error) {
                    // The design canvas shows such a view's expressions instead (see addView).
                    if (m_mode == Mode::Print) {
                        rethrow(*object, error);
                    }
                }
            }
        }
    }
}

void Preparer::compileView(const View& view)
{
    auto compiled = std::make_unique<Compiled>();
    // Binds only when both names are set. A half-filled binding leaves the view on its text
    // template, or on its embedded image for a picture.
    const auto bind = [&](const QString& dataSet, const QString& field) {
        if (!dataSet.isEmpty() && !field.isEmpty()) {
            compiled->binding = m_compiler.field(dataSet, field);
        }
    };
    switch (view.kind()) {
    case ObjectKind::Memo: {
        const auto& memo = static_cast<const MemoView&>(view);
        compiled->text = m_compiler.compileText(memo.text());
        bind(memo.dataSet(), memo.dataField());
        compiled->font = memoFont(memo);
        break;
    }
    case ObjectKind::Qr: {
        const auto& qr = static_cast<const QrView&>(view);
        compiled->text = m_compiler.compileText(qr.text());
        bind(qr.dataSet(), qr.dataField());
        break;
    }
    case ObjectKind::Picture: {
        const auto& picture = static_cast<const PictureView&>(view);
        bind(picture.dataSet(), picture.dataField());
        // A bound picture reads its image per row, so the embedded data is decoded only when it is
        // the image that will always print.
        if (!compiled->binding && !picture.imageData().isEmpty()) {
            compiled->embedded = decodeImage(picture.imageData(), view);
        }
        break;
    }
    default:
        break;
    }
    m_compiled[&view] = std::move(compiled);
}

// Clears the results of any earlier pass, including `m_items`, so kMaxItems limits the objects of
// one pass, not of both together. Warnings are not cleared: warn drops a repeat of one given in
// the first pass.
void Preparer::layoutAll()
{
    m_result.pages.clear();
    m_result.placements.clear();
    m_placed.clear();
    m_values.clear();
    m_items = 0;
    for (const ReportPage* page : m_report.reportPages()) {
        layoutPage(*page);
    }
}

// Bands are sorted by their designed top; stable_sort keeps template order for bands with the same
// top. Views placed directly on the page, not in a band, are kept aside and repeated on every
// sheet by startPage.
void Preparer::layoutPage(const ReportPage& page)
{
    m_page = &page;
    m_pageHeaders.clear();
    m_pageFooters.clear();
    m_pageViews.clear();
    m_details.clear();
    std::vector<const Band*> bands;
    for (const auto& child : page.children()) {
        if (child->isBand()) {
            bands.push_back(static_cast<const Band*>(child.get()));
        } else {
            m_pageViews.push_back(child.get());
        }
    }
    std::stable_sort(bands.begin(), bands.end(), [](const Band* a, const Band* b) { return a->top() < b->top(); });

    std::vector<const Band*> titles;
    std::vector<const Band*> summaries;
    std::vector<const Band*> topLevel;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const Band* band = bands[i];
        switch (band->type()) {
        case Band::Type::ReportTitle:
            titles.push_back(band);
            break;
        case Band::Type::PageHeader:
            m_pageHeaders.push_back(band);
            break;
        case Band::Type::PageFooter:
            m_pageFooters.push_back(band);
            break;
        case Band::Type::ReportSummary:
            summaries.push_back(band);
            break;
        case Band::Type::MasterData:
            topLevel.push_back(band);
            break;
        case Band::Type::DetailData: {
            // A detail band uses its named master when there is one. Otherwise the loop below
            // walks back from the band just above it to the nearest data band. With bands sorted
            // as [title, master A, detail B], B at index 2 checks index 1, finds A and prints
            // under each of A's rows.
            const Band* master = band->master().isEmpty() ? nullptr : m_report.findObject<Band>(band->master());
            for (std::size_t j = i; !master && j-- > 0;) {
                if (bands[j]->isDataBand()) {
                    master = bands[j];
                }
            }
            // A detail that found no master, or that names itself, prints on its own like a master
            // band.
            if (master && master != band) {
                m_details[master].push_back(band);
            } else {
                topLevel.push_back(band);
            }
            break;
        }
        }
    }

    // Only the first sheet of a report page gets the titles, and with them the designed top
    // margin.
    startPage(&titles);
    for (const Band* band : topLevel) {
        printDataBand(*band);
    }
    // Ends a multi-column row, so the summaries start below its columns.
    closeColumns();
    for (const Band* summary : summaries) {
        printBand(*summary);
    }
    finishPage();
}

// Prints the band once per row, each row followed by all of its detail bands, which recurse the
// same way for deeper levels. `m_context.line` counts rows from 1 for the band being printed. A
// detail overwrites it while it prints, and the next master row sets it again.
void Preparer::printDataBand(const Band& band)
{
    const auto details = m_details.find(&band);
    const auto printDetails = [&] {
        if (details == m_details.end()) {
            return;
        }
        for (const Band* detail : details->second) {
            printDataBand(*detail);
        }
    };
    RowSource* source = band.dataSet().isEmpty() ? nullptr : m_compiler.rowSource(band.dataSet());
    if (!source) {
        // Without a dataset the band repeats `rowCount` times; a count of zero or less prints
        // nothing.
        for (int row = 0; row < band.rowCount(); ++row) {
            m_context.line = row + 1;
            printBand(band);
            printDetails();
        }
        return;
    }
    int line = 1;
    for (source->first(); !source->eof(); source->next()) {
        m_context.line = line++;
        printBand(band);
        printDetails();
    }
    // Bands that print outside this one read the first row again, as before it ran.
    source->first();
}

// Places one band at `m_y` on the current page. A multi-column data band fills its columns side by
// side at `m_rowTop`, and only the first column of each row goes through the fit-and-move logic.
// Later columns are drawn straight onto the page with no overflow check, and their growth is
// ignored.
void Preparer::printBand(const Band& band)
{
    const bool multiColumn = band.isDataBand() && band.columns() > 1;
    // Another band ends a column row that is still open before it prints.
    if (m_columnBand && m_columnBand != &band) {
        closeColumns();
    }
    const double left = m_page->leftMarginMm() * kUnitsPerMm + band.left();
    if (multiColumn) {
        // With no column width set, the content width is shared out evenly. For example, 3 columns
        // over 600 units give 200 each; with a gap of 10 the third column (m_column 2) starts at
        // left + 420.
        const double columnWidth =
            band.columnWidth() > 0 ? band.columnWidth() : m_page->contentWidth() / band.columns();
        if (m_columnBand == &band && m_column + 1 < band.columns()) {
            ++m_column;
            addItems(band, left + m_column * (columnWidth + band.columnGap()), m_rowTop);
            return;
        }
        // The row is full (or this band starts the first row): the previous row is closed and this
        // row begins in column 0 below it.
        closeColumns();
    }
    // The band is laid out before it is placed: views that print taller than designed make it taller,
    // and a band that no longer fits starts the next page.
    std::vector<PreparedItem> items;
    // The item count and warning count from before the layout let a repeated layout start from the
    // same state.
    const qint64 itemsBefore = m_items;
    const std::size_t warnings = m_result.warnings.size();
    ViewLayout layout = layoutBandOnPage(band, left, items, itemsBefore);
    const auto overflows = [&] {
        return m_y + band.height() + layout.growth > m_bottom + 1e-6;
    };
    // A band that does not fit moves to a new page only when this page already holds body bands.
    // On an empty body it stays, because moving it would only repeat the same overflow on every
    // new page. The warnings of the discarded layout are taken back before it is laid out again at
    // the new `m_y`.
    if (overflows() && m_hasBody) {
        takeBackWarnings(warnings);
        finishPage();
        startPage();
        layout = layoutBandOnPage(band, left, items, itemsBefore);
    }
    const double growth = layout.growth;
    // The band's rect includes its growth. recordPlacement keeps only its first print.
    recordPlacement(band, QRectF(left, m_y, band.width(), band.height() + growth));
    recordPlacements(layout);
    // Still too tall after the move, or on an empty body: a single-column band is split over as
    // many pages as it needs, and `m_y` is set to where it ends on the last one. Multi-column
    // bands are never split; they are placed even when they run past the body.
    if (overflows() && !multiColumn) {
        // Taller than a whole page: it goes on between its views, never below the body.
        m_y = continueOnNextPages(std::move(items), m_y + band.height() + growth);
        m_hasBody = true;
        return;
    }
    auto& page = m_result.pages.back().items;
    page.insert(page.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    m_hasBody = true;
    // The first column of a row leaves `m_y` at the row's top. closeColumns moves it down when the
    // row ends.
    if (multiColumn) {
        m_columnBand = &band;
        m_column = 0;
        m_rowTop = m_y;
        return;
    }
    m_y += band.height() + growth;
}

// Lays out a band at `m_y` into `items`, letting fitBandToBody choose among attempts that differ
// in the soft bottoms given to QR symbols. Each attempt first takes back its predecessor's
// warnings, items, item count and placed symbols, so the layout that is returned leaves only its
// own.
ViewLayout Preparer::layoutBandOnPage(const Band& band, double left, std::vector<PreparedItem>& items,
                                      qint64 itemsBefore)
{
    // Only the layout that is kept has its say.
    const std::size_t warnings = m_result.warnings.size();
    const ViewLayout layout = fitBandToBody(m_y, band.height(), m_bottom, [&](const SymbolBottoms& bottoms) {
        takeBackWarnings(warnings);
        items.clear();
        m_items = itemsBefore;
        m_placedQrs.clear();
        m_qrSoftBottom = bottoms;
        BandAttempt attempt;
        attempt.layout = placeViews(band, QPointF(left, m_y),
                                    [&](const View& view, QPointF at) { return addView(view, at.x(), at.y(), items); });
        attempt.symbols = std::move(m_placedQrs);
        return attempt;
    });
    // Cleared so that views laid out outside a band attempt (page views, titles, headers, footers)
    // see no soft bottom and record no placed symbols.
    m_qrSoftBottom.clear();
    m_placedQrs.clear();
    return layout;
}

// Prints a band's items across pages, starting on the current one, and returns where the band ends
// on its last page. On each page it finds the highest content item below the body top that does
// not fit. Everything at or below that line moves to the next page, shifted so the line lands at
// the new `m_y`; everything above it stays, cut at the body bottom.
double Preparer::continueOnNextPages(std::vector<PreparedItem> items, double bandBottom)
{
    const double eps = 1e-6;
    for (;;) {
        // What starts at the top of the body and is still taller than the body prints cut there.
        for (PreparedItem& item : items) {
            const QRectF rect = itemRect(item);
            // An item that already starts at the body top gains no room by moving, so it prints
            // cut to the page.
            if (rect.top() <= m_y + eps && rect.bottom() > m_bottom + eps) {
                fitToHeight(item, m_bottom - rect.top());
            }
        }
        // The first content below it that does not fit starts the part that moves on.
        double cut = std::numeric_limits<double>::infinity();
        for (const PreparedItem& item : items) {
            const QRectF rect = itemRect(item);
            // Only items starting below the body top can be cut points. After the shift the cut
            // point starts exactly at the body top, so it cannot be chosen again, and each page
            // makes progress. Frames and lines never start a cut; they move or are cut with the
            // content around them.
            if (rect.top() > m_y + eps && rect.bottom() > m_bottom + eps && isContentItem(item)) {
                cut = std::min(cut, rect.top());
            }
        }
        auto& page = m_result.pages.back().items;
        std::vector<PreparedItem> rest;
        for (PreparedItem& item : items) {
            const QRectF rect = itemRect(item);
            if (rect.top() >= cut - eps) {
                rest.push_back(std::move(item));
                continue;
            }
            if (rect.bottom() > m_bottom + eps) {
                fitToHeight(item, m_bottom - rect.top());
            }
            page.push_back(std::move(item));
        }
        // Nothing left to move: the band ends at its shifted bottom, or at the body bottom if it
        // still reaches past it.
        if (rest.empty()) {
            return std::min(bandBottom, m_bottom);
        }
        finishPage();
        startPage();
        // Negative when the new page's body starts above the cut. For example, a cut at 950 and a
        // new page starting at 60 move the rest up by 890.
        const double dy = m_y - cut;
        for (PreparedItem& item : rest) {
            moveItem(item, dy);
        }
        bandBottom += dy;
        items = std::move(rest);
        m_hasBody = true;
    }
}

// Shortens one item so that it ends `height` below its top, each kind in its own way. A negative
// room is treated as zero.
void Preparer::fitToHeight(PreparedItem& item, double height)
{
    height = std::max(0.0, height);
    if (auto* text = std::get_if<TextItem>(&item)) {
        text->rect.setHeight(height);
        if (!text->text.isEmpty()) {
            cutToRect(*text, [this](const TextItem& t) { return layoutFor(t); });
            if (text->cut) {
                warn(Warning::TallerThanPage, text->name,
                     QCoreApplication::translate("report", "the text is taller than the page; %1 of its %2 lines are "
                                                           "printed")
                         .arg(common::isolatedWhenRightToLeft(text->lineCount))
                         .arg(common::isolatedWhenRightToLeft(text->totalLines)));
            }
        }
    } else if (auto* line = std::get_if<LineItem>(&item)) {
        // Only a line that runs down the band reaches past the body.
        line->from.setY(std::min(line->from.y(), line->from.y() + height));
        // The lower end is brought up to at most `height` below the upper one. For example, a line
        // from y 900 to 1100 with a height of 100 ends at 1000.
        line->to.setY(std::min(line->to.y(), std::min(line->from.y(), line->to.y()) + height));
    } else if (auto* qr = std::get_if<QrItem>(&item)) {
        // A symbol scans only whole: its modules shrink instead, down to the smallest that scans.
        const auto* view = m_report.findObject<QrView>(qr->name);
        // The quiet zone counts on both sides of the symbol.
        const int modules = qr->symbol.size() + 2 * qr->quietZone;
        if (view && modules > 0) {
            const QSizeF unit = qrExtent(*view, qr->symbol, 1.0);
            // At module size 1 the extent is the symbol's modules plus the caption, so what
            // remains is the caption's height. It is kept whole while the modules share the rest.
            const double caption = unit.height() - modules; // the text line under an upright symbol
            const double fitting = std::min(qr->moduleSize, (height - std::max(0.0, caption)) / modules);
            // The module never drops below kQrMinModule, unless it was already smaller, so a
            // symbol may still reach past the page. For example, 29 modules plus 2×4 quiet give
            // 37; with height 200 and a caption of 20, fitting is 180/37 ≈ 4.86. A module of 6
            // becomes 4.86 when kQrMinModule is below that.
            qr->moduleSize = std::max(std::min(qr->moduleSize, kQrMinModule), fitting);
            qr->rect.setSize(qrExtent(*view, qr->symbol, qr->moduleSize));
        }
    } else {
        // Only ImageItem and RectItem reach here. The if constexpr keeps the generic lambda
        // compiling for LineItem, which has no rect.
        std::visit(
            [height](auto& drawn) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(drawn)>, LineItem>) {
                    drawn.rect.setHeight(height);
                }
            },
            item);
    }
}

// Ends an open multi-column row. `m_y` moves below it by the band's designed height; any growth of
// its columns is not added.
void Preparer::closeColumns()
{
    if (m_columnBand) {
        m_y = m_rowTop + m_columnBand->height();
        m_columnBand = nullptr;
        m_column = 0;
    }
}

// Appends a new sheet and sets the body for it. The first sheet of a report page (`titles` set)
// starts at the designed top margin; later sheets start at least at kPrintableMargin. Page views,
// then titles, then page headers are drawn, and `m_y` ends below the headers.
void Preparer::startPage(const std::vector<const Band*>* titles)
{
    // Checked before the sheet is added, so a report that runs away stops with an error instead of
    // growing without end.
    if (m_result.pages.size() >= std::size_t(kMaxPages)) {
        throw ReportError(QCoreApplication::translate("report", "The report would have more than %1 pages.")
                              .arg(common::isolatedWhenRightToLeft(kMaxPages)));
    }
    PreparedPage sheet;
    sheet.width = m_page->sheetWidth();
    sheet.height = m_page->sheetHeight();
    sheet.roll = m_page->isRoll();
    m_result.pages.push_back(std::move(sheet));
    m_context.page = int(m_result.pages.size());
    const double marginLeft = m_page->leftMarginMm() * kUnitsPerMm;
    const double marginTop = m_page->topMarginMm() * kUnitsPerMm;
    // A page that a report continues on starts where printers print, whatever the top margin: the
    // first page is laid out as designed.
    m_y = titles ? marginTop : std::max(marginTop, kPrintableMargin);
    // The footers' total designed height. For example, a top margin of 40, a content height of
    // 1000 and footers of 60 put the footer top at 980.
    double footers = 0;
    for (const Band* footer : m_pageFooters) {
        footers += footer->height();
    }
    // Footers stand where the template puts them; the body ends above them, and where printers print:
    // with a smaller bottom margin a band that would reach into the blank edge of the sheet moves on.
    m_footerTop = marginTop + m_page->contentHeight() - footers;
    m_bottom = pageBodyBottom(*m_page, footers);
    // On a roll the footers follow the body, wherever it ends (finishPage).
    m_hasBody = false;
    // Page views repeat on every sheet at their designed place. A view that prints nothing returns
    // a null rect, and its designed box is recorded instead.
    for (const ReportObject* view : m_pageViews) {
        const QPointF at(marginLeft + view->left(), marginTop + view->top());
        const QRectF printed = addView(static_cast<const View&>(*view), at.x(), at.y(), m_result.pages.back().items);
        recordPlacement(*view, printed.isNull() ? QRectF(at, QSizeF(view->width(), view->height())) : printed);
    }
    // The report title comes before the page header on the first page.
    if (titles) {
        // Titles count as body, so a data band that does not fit below them moves to the next
        // page. Headers do not count, so a band that overflows right after them stays and is
        // split.
        for (const Band* title : *titles) {
            m_y += title->height() + addItems(*title, marginLeft + title->left(), m_y);
            m_hasBody = true;
        }
    }
    for (const Band* header : m_pageHeaders) {
        m_y += header->height() + addItems(*header, marginLeft + header->left(), m_y);
    }
}

// Draws the page footers and closes the sheet. On a sheet the footers stand at `m_footerTop` and
// their growth is ignored; on a roll they follow the body and push each other down by their
// growth.
void Preparer::finishPage()
{
    closeColumns();
    const bool roll = m_page->isRoll();
    double y = roll ? m_y : m_footerTop;
    const double marginLeft = m_page->leftMarginMm() * kUnitsPerMm;
    for (const Band* footer : m_pageFooters) {
        const double growth = addItems(*footer, marginLeft + footer->left(), y);
        y += footer->height() + (roll ? growth : 0);
    }
    if (roll) {
        // The paper is cut below the last thing printed and the bottom margin.
        PreparedPage& sheet = m_result.pages.back();
        for (const PreparedItem& item : sheet.items) {
            y = std::max(y, itemRect(item).bottom());
        }
        // In whole points, as PDF page sizes are written.
        const double points = std::ceil((y + m_page->bottomMarginMm() * kUnitsPerMm) * 72.0 / 96.0);
        // The roll's length is the lowest item bottom plus the bottom margin, rounded up to whole
        // points and capped at kMaxRollLength. For example, 1001 units is 750.75 pt, which rounds
        // up to 751 pt, or about 1001.33 units.
        sheet.height = std::min(points * 96.0 / 72.0, kMaxRollLength);
    }
}

// Lays views directly onto the current page with no fitting or moving, and returns how much they
// made the container grow.
double Preparer::addItems(const ReportObject& container, double originX, double originY)
{
    return layoutViews(container, originX, originY, m_result.pages.back().items);
}

// Also removes each taken-back warning from `m_warned`, so a later attempt can give the same
// warning again.
void Preparer::takeBackWarnings(std::size_t count)
{
    while (m_result.warnings.size() > count) {
        m_warned.remove(m_result.warnings.back().line());
        m_result.warnings.pop_back();
    }
}

// Repeats are recognised by their printed line, so the same message about the same view is kept
// once per preparation. Messages with different counts both stay.
void Preparer::warn(PreparationWarning::Kind kind, const QString& object, const QString& message)
{
    PreparationWarning warning{kind, object, message};
    const QString line = warning.line();
    if (!m_warned.contains(line)) {
        m_warned.insert(line);
        m_result.warnings.push_back(std::move(warning));
    }
}

double Preparer::layoutViews(const ReportObject& container, double originX, double originY,
                             std::vector<PreparedItem>& items)
{
    const ViewLayout layout = placeViews(container, QPointF(originX, originY), [&](const View& view, QPointF at) {
        return addView(view, at.x(), at.y(), items);
    });
    // A band's rect includes its growth; views record their own placements below.
    if (container.isBand()) {
        recordPlacement(container,
                        QRectF(originX, originY, container.width(), container.height() + layout.growth));
    }
    recordPlacements(layout);
    return layout.growth;
}

void Preparer::recordPlacement(const ReportObject& object, const QRectF& rect)
{
    // Only in design mode, and only the first time an object prints in a layout pass. `m_placed`
    // is cleared per pass, so the second pass records again from scratch.
    if (m_mode != Mode::Design || m_placed.contains(&object)) {
        return;
    }
    m_placed.insert(&object);
    ObjectPlacement placement;
    placement.object = &object;
    // The sheet currently being filled, counted from 0.
    placement.page = int(m_result.pages.size()) - 1;
    placement.rect = rect;
    if (object.isView()) {
        const auto value = m_values.constFind(static_cast<const View*>(&object));
        if (value != m_values.cend()) {
            placement.value = *value;
        }
    }
    m_result.placements.push_back(std::move(placement));
}

void Preparer::recordPlacements(const ViewLayout& layout)
{
    for (const PlacedView& placed : layout.views) {
        recordPlacement(*placed.view, placed.printed);
    }
}

std::size_t Preparer::LayoutKeyHash::operator()(const LayoutKey& key) const noexcept
{
    return qHashMulti(0, key.text, key.font, key.width, key.options);
}

// Text layouts are cached by text, font, width and an options number that packs wordWrap into bit
// 0, direction times 2 and hAlign times 8. For example, an hAlign of 2, a direction of 1 and
// wrapping give 16 + 2 + 1 = 19. Past 4096 entries the whole cache is emptied. Items that already
// hold a layout keep it through their shared_ptr.
std::shared_ptr<const QTextLayout> Preparer::layoutFor(const TextItem& item)
{
    // Captions and repeated values are laid out once per preparation, not once per row or ticket.
    LayoutKey key{item.text, item.font, item.rect.width(),
                  int(item.hAlign) * 8 + int(item.direction) * 2 + (item.wordWrap ? 1 : 0)};
    if (const auto found = m_layouts.find(key); found != m_layouts.end()) {
        return found->second;
    }
    if (m_layouts.size() > 4096) {
        m_layouts.clear();
    }
    auto layout = PagePainter::layoutText(item);
    m_layouts.emplace(std::move(key), layout);
    return layout;
}

void Preparer::fitText(const MemoView& memo, TextItem& item)
{
    const MemoFit fit = fitMemoItem(memo, item, [this](const TextItem& text) { return layoutFor(text); });
    // Lines left out take precedence over the message about a single line cut at the sides. The
    // shrink warning is given independently of either.
    if (fit.printedLines < fit.totalLines) {
        warn(Warning::TextCut, memo.name(),
             QCoreApplication::translate("report", "the text does not fit; %1 of its %2 lines are printed")
                 .arg(common::isolatedWhenRightToLeft(fit.printedLines))
                 .arg(common::isolatedWhenRightToLeft(fit.totalLines)));
    } else if (fit.isCut()) {
        warn(Warning::TextCut, memo.name(),
             QCoreApplication::translate("report", "the text does not fit; its line is cut at the memo's width"));
    }
    if (fit.isShrunk()) {
        warn(Warning::TextShrunk, memo.name(),
             QCoreApplication::translate("report", "the text prints smaller to fit (%1 of %2 pixels)")
                 .arg(common::isolatedWhenRightToLeft(fit.fontPixelSize))
                 .arg(common::isolatedWhenRightToLeft(fit.designedPixelSize)));
    }
}

QrSymbol Preparer::symbolFor(const QrView& qr, const QString& text)
{
    const QrSymbol::Mode mode = qrMode(qr, text);
    // The error level, the encoding mode and the text identify a symbol. For example, level 1,
    // mode 2 and text "AB" give "12AB".
    const QString key = QString::number(int(qr.errorLevel())) + QString::number(int(mode)) + text;
    auto cached = m_symbols.constFind(key);
    if (cached == m_symbols.cend()) {
        // The cache is emptied whole once it passes 4096 symbols, bounding its memory.
        if (m_symbols.size() > 4096) {
            m_symbols.clear();
        }
        cached = m_symbols.insert(key, encodeQr(qr, text));
    }
    return *cached;
}

// Turns one view into prepared items at (x, y) and returns the area it printed on. A null rect
// means it printed nothing: hidden, empty without a frame, an empty QR symbol, or skipped in
// design mode. Memos and QR symbols return their fitted or grown rect; other kinds return their
// designed box.
QRectF Preparer::addView(const View& view, double x, double y, std::vector<PreparedItem>& items)
{
    if (!view.isVisible()) {
        return {};
    }
    const Compiled* compiled = nullptr;
    if (const auto it = m_compiled.find(&view); it != m_compiled.end()) {
        compiled = it->second.get();
    }
    // Counted for every visible view before anything is evaluated. The check is outside the try
    // below, so this error is neither prefixed with the view's name nor ignored in design mode.
    if (++m_items > kMaxItems) {
        throw ReportError(QCoreApplication::translate("report", "The report would draw more than %1 objects.")
                              .arg(common::isolatedWhenRightToLeft(kMaxItems)));
    }
    const QRectF rect(x, y, view.width(), view.height());
    const bool needsCompiled =
        view.kind() == ObjectKind::Memo || view.kind() == ObjectKind::Qr || view.kind() == ObjectKind::Picture;
    if (needsCompiled && !compiled) {
        return {}; // design mode: its expressions could not be compiled
    }
    try {
        switch (view.kind()) {
        case ObjectKind::Memo: {
            const auto& memo = static_cast<const MemoView&>(view);
            TextItem item;
            item.name = view.name();
            // A bound memo reads its field only when the memo has no text of its own. Template
            // values are isolated, so right-to-left values do not reorder the text around them.
            item.text = compiled->text.isEmpty() && compiled->binding
                            ? ExpressionCompiler::toText(compiled->binding->evaluate(m_context))
                            : compiled->text.render(m_context, TextTemplate::Values::Isolated);
            // Design mode records the first value each view prints, for its placement.
            if (m_mode == Mode::Design && !m_values.contains(&view)) {
                m_values.insert(&view, item.text);
            }
            item.frame = frameStyleOf(memo);
            // A memo with no text, no frame and no fill adds no item at all.
            if (item.text.isEmpty() && item.frame.lines == 0 && !item.frame.fill.isValid()) {
                return {};
            }
            item.rect = rect;
            item.font = compiled->font;
            item.color = memo.textColor();
            item.hAlign = memo.hAlign();
            item.vAlign = memo.vAlign();
            item.wordWrap = memo.wordWrap();
            item.direction = memo.direction();
            checkGlyphs(view, item.text, item.font);
            if (!item.text.isEmpty()) {
                fitText(memo, item);
            }
            // fitText may change the item's rect, and the rect after fitting is the one returned.
            const QRectF printed = item.rect;
            items.push_back(std::move(item));
            return printed;
        }
        case ObjectKind::Picture: {
            const auto& picture = static_cast<const PictureView&>(view);
            ImageItem item;
            item.name = view.name();
            item.rect = rect;
            item.frame = frameStyleOf(picture);
            // A bound field that is null leaves the image empty; the frame still prints.
            if (compiled->binding) {
                const QVariant value = compiled->binding->evaluate(m_context);
                if (!value.isNull()) {
                    item.image = decodeImage(value.toByteArray(), view);
                }
            } else {
                item.image = compiled->embedded;
            }
            // Every pixel whose RGB equals the transparent colour's becomes fully transparent; the
            // pixel's own alpha is not compared. Converting to ARGB32 first makes each scanline an
            // array of QRgb values.
            if (picture.isTransparent() && !item.image.isNull()) {
                item.image = item.image.convertToFormat(QImage::Format_ARGB32);
                const QRgb key = picture.transparentColor().rgb() & 0xFFFFFF;
                for (int row = 0; row < item.image.height(); ++row) {
                    auto* line = reinterpret_cast<QRgb*>(item.image.scanLine(row));
                    for (int column = 0; column < item.image.width(); ++column) {
                        if ((line[column] & 0xFFFFFF) == key) {
                            line[column] = 0;
                        }
                    }
                }
            }
            item.stretch = picture.stretch();
            item.keepAspect = picture.keepAspect();
            item.center = picture.center();
            item.highQuality = picture.highQuality();
            items.push_back(std::move(item));
            break;
        }
        case ObjectKind::Qr: {
            const auto& qr = static_cast<const QrView&>(view);
            QrItem item;
            item.name = view.name();
            // Unlike a memo, a bound QR symbol always reads its field. The template is rendered
            // without isolation marks, so the symbol holds the plain text.
            item.text = compiled->binding ? ExpressionCompiler::toText(compiled->binding->evaluate(m_context))
                                          : compiled->text.render(m_context);
            if (m_mode == Mode::Design && !m_values.contains(&view)) {
                m_values.insert(&view, item.text);
            }
            item.frame = frameStyleOf(qr);
            item.quietZone = qr.quietZone();
            item.rotation = qr.rotation();
            item.showText = qr.showText();
            item.color = qr.color();
            item.rect = rect;
            // An empty text prints only the frame or fill, if any, and returns a null rect.
            if (item.text.isEmpty()) {
                if (item.frame.lines != 0 || item.frame.fill.isValid()) {
                    items.push_back(std::move(item));
                }
                return {};
            }
            // With no soft bottom from the current band attempt, the symbol is limited only by its
            // room.
            const auto soft = m_qrSoftBottom.find(&view);
            const double softBottom =
                soft == m_qrSoftBottom.end() ? std::numeric_limits<double>::infinity() : soft->second;
            const QrEncoder encoder = [&](const QString& text) { return symbolFor(qr, text); };
            const QRectF pageRoom = qrRoom(*m_page);
            // A symbol grows only where no other view of its band prints.
            const QRectF room = qrGrowthRoom(qr, QPointF(x, y), pageRoom);
            const QrPlacement placement = placeQr(qr, item.text, QPointF(x, y), room, encoder, softBottom);
            // Whether the views beside it, rather than the page, made it smaller or cut its text.
            bool byNeighbours = false;
            // When the symbol was cut or shrunk in a room smaller than the page, it is placed
            // again on the whole page. The warning then blames the neighbouring views only if the
            // page alone would have held more text or larger modules.
            if ((placement.cut || placement.shrunk) && room != pageRoom) {
                const QrPlacement onPage = placeQr(qr, item.text, QPointF(x, y), pageRoom, encoder, softBottom);
                byNeighbours = onPage.encoded.size() > placement.encoded.size() ||
                               onPage.moduleSize > placement.moduleSize + 1e-9;
            }
            // Placed symbols are handed to fitBandToBody through the attempt's result.
            if (placement.symbol.isValid()) {
                m_placedQrs.push_back(PlacedSymbol{&view, placement.rect, placement.smallest});
            }
            // The error level indexes a letter, levels 0 to 3.
            const QChar level = QLatin1Char("LMQH"[int(qr.errorLevel())]);
            // No symbol holds even the shortest part of the text: the item keeps its frame and
            // designed box but no symbol.
            if (!placement.symbol.isValid()) {
                warn(
                    Warning::Qr, view.name(),
                    QCoreApplication::translate("report", "the text (%1 bytes) is too long for a QR symbol at level %2")
                        .arg(common::isolatedWhenRightToLeft(
                            QrSymbol::payloadBytes(item.text, qrMode(qr, item.text)).size()))
                        .arg(common::isolatedWhenRightToLeft(level)));
                items.push_back(std::move(item));
                return rect;
            }
            // Texts made of entries report how many whole entries were kept; any other text
            // reports how many characters. Byte counts are payload bytes in the mode chosen for
            // each text.
            if (placement.cut) {
                const QString kept = placement.entries > 0
                                         ? QCoreApplication::translate("report", "the first %1 of its %2 entries")
                                               .arg(common::isolatedWhenRightToLeft(placement.keptEntries))
                                               .arg(common::isolatedWhenRightToLeft(placement.entries))
                                         : QCoreApplication::translate("report", "its first %n characters", nullptr,
                                                                       int(placement.encoded.size()));
                warn(Warning::Qr, view.name(),
                     (byNeighbours
                          ? QCoreApplication::translate("report", "the text (%1 bytes) is too long for a QR symbol at "
                                                                  "level %2 in the room the views beside it leave; it "
                                                                  "holds %3 (%4 bytes)")
                          : QCoreApplication::translate("report", "the text (%1 bytes) is too long for a QR symbol at "
                                                                  "level %2 on the page; it holds %3 (%4 bytes)"))
                         .arg(common::isolatedWhenRightToLeft(
                             QrSymbol::payloadBytes(item.text, qrMode(qr, item.text)).size()))
                         .arg(common::isolatedWhenRightToLeft(level))
                         .arg(common::isolatedWhenRightToLeft(kept))
                         .arg(common::isolatedWhenRightToLeft(
                             QrSymbol::payloadBytes(placement.encoded, qrMode(qr, placement.encoded)).size())));
            }
            // The module size is reported in millimetres with two decimals.
            if (placement.shrunk) {
                warn(Warning::Qr, view.name(),
                     (byNeighbours
                          ? QCoreApplication::translate("report", "the QR symbol was made smaller to stay "
                                                                  "clear of the views beside it (module %1 mm)")
                          : QCoreApplication::translate("report", "the QR symbol was made smaller to stay "
                                                                  "on the page (module %1 mm)"))
                         .arg(common::isolatedWhenRightToLeft(
                             QString::number(placement.moduleSize / kUnitsPerMm, 'f', 2))));
            }
            item.symbol = placement.symbol;
            item.encoded = placement.encoded;
            item.moduleSize = placement.moduleSize;
            item.rect = placement.rect;
            items.push_back(std::move(item));
            return placement.rect;
        }
        case ObjectKind::Line: {
            const auto& line = static_cast<const LineView&>(view);
            // A line always runs from the top-left to the bottom-right corner of its designed box.
            items.push_back(LineItem{view.name(), rect.topLeft(), rect.bottomRight(), line.lineWidth(), line.color()});
            break;
        }
        case ObjectKind::Rect:
            items.push_back(RectItem{view.name(), rect, frameStyleOf(view)});
            break;
        default:
            break;
        }
    } catch (const ReportError& error) {
        // An evaluation error leaves the view out in design mode. Anything pushed before the error
        // stays.
        if (m_mode == Mode::Design) {
            return {}; // shown with its expressions
        }
        rethrow(view, error);
    }
    return rect;
}

// Warns once for each character of `text` that `font` has no glyph for. Answers are cached by font
// family and code point, so other sizes or styles of the same family reuse them. The font metrics
// are built only on the first cache miss.
void Preparer::checkGlyphs(const View& view, const QString& text, const QFont& font)
{
    // The family hash fills the high 32 bits and the code point the low ones, which any Unicode
    // code point fits into.
    const quint64 fontKey = quint64(qHash(font.family())) << 32;
    QFontMetricsF* metrics = nullptr;
    std::unique_ptr<QFontMetricsF> owned;
    for (const char32_t code : text.toUcs4()) {
        // Printable ASCII is never looked up, and neither is anything isDrawnCharacter rejects.
        if (code < 0x80 && code >= 0x20) {
            continue; // every face offers ASCII
        }
        if (!isDrawnCharacter(code)) {
            continue;
        }
        const quint64 key = fontKey ^ code;
        auto known = m_glyphCache.constFind(key);
        if (known == m_glyphCache.cend()) {
            if (!metrics) {
                owned = std::make_unique<QFontMetricsF>(font);
                metrics = owned.get();
            }
            known = m_glyphCache.insert(key, metrics->inFontUcs4(code));
        }
        if (!*known) {
            // Upper-case hex, at least four digits: code 0xE9 becomes "00E9".
            const QString codeText = QStringLiteral("%1").arg(quint32(code), 4, 16, QLatin1Char('0')).toUpper();
            warn(Warning::MissingGlyph, view.name(),
                 QCoreApplication::translate("report", "no installed font can draw U+%1")
                     .arg(common::isolatedWhenRightToLeft(codeText)));
        }
    }
}

// An image that cannot be decoded comes back null and prints as an empty picture, with one warning
// per view.
QImage Preparer::decodeImage(const QByteArray& bytes, const View& view)
{
    const QImage image = decodeImageData(bytes);
    if (image.isNull()) {
        warn(Warning::Picture, view.name(), QCoreApplication::translate("report", "the picture cannot be read"));
    }
    return image;
}

} // namespace report
