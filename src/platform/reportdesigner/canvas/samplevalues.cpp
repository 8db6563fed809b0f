#include "platform/reportdesigner/canvas/samplevalues.h"

#include "platform/report/model/band.h"
#include "platform/report/layout/memofit.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/page.h"
#include "platform/report/output/pagepainter.h"
#include "platform/report/model/qrview.h"
#include "platform/report/model/report.h"
#include "platform/report/model/reporterror.h"
#include "platform/report/model/rowsource.h"
#include "platform/report/layout/viewlayout.h"
#include "platform/reportdesigner/canvas/designrender.h"

#include <limits>

namespace reportdesigner {

using namespace report;

CanvasValues::CanvasValues(const Report& report, SampleRows rows) : m_report(report), m_rows(std::move(rows))
{
    for (auto& [name, source] : m_rows) {
        if (source) {
            source->first();
        }
    }
    m_compiler = std::make_unique<ExpressionCompiler>(m_report, [this](const QString& userName) -> RowSource* {
        for (const auto& [name, source] : m_rows) {
            if (name.compare(userName, Qt::CaseInsensitive) == 0) {
                return source.get();
            }
        }
        // Datasets the host has no sample for show what the report itself reads.
        return m_report.rowSource(userName);
    });
    m_context.now = QDateTime::currentDateTime();
}

CanvasValues::~CanvasValues() = default;

QString CanvasValues::sourceKey(const View& view)
{
    // Everything that changes the value or how it is laid out in the memo.
    if (view.kind() == ObjectKind::Memo) {
        const auto& memo = static_cast<const MemoView&>(view);
        return memo.text() + QChar(0) + memo.dataSet() + QChar(0) + memo.dataField() + QChar(0) + memo.fontFamily() +
               QStringLiteral("|%1|%2|%3|%4|%5|%6|%7|%8")
                   .arg(memo.fontHeight())
                   .arg(memo.fontStyle())
                   .arg(int(memo.hAlign()))
                   .arg(int(memo.direction()))
                   .arg(memo.wordWrap())
                   .arg(memo.stretch())
                   .arg(memo.shrinkToFit())
                   .arg(memo.minFontHeight());
    }
    if (view.kind() == ObjectKind::Qr) {
        const auto& qr = static_cast<const QrView&>(view);
        return qr.text() + QChar(0) + qr.dataSet() + QChar(0) + qr.dataField();
    }
    return {};
}

const CanvasValues::Shown& CanvasValues::shown(const View& view)
{
    const QString source = sourceKey(view);
    const QSizeF size(view.width(), view.height());
    Entry& entry = m_entries[&view];
    if (!entry.filled || entry.source != source || entry.size != size) {
        entry.filled = true;
        entry.source = source;
        entry.size = size;
        entry.shown = evaluate(view);
    }
    return entry.shown;
}

CanvasValues::Shown CanvasValues::evaluate(const View& view)
{
    Shown shown;
    QString text;
    QString dataSet;
    QString dataField;
    if (view.kind() == ObjectKind::Memo) {
        const auto& memo = static_cast<const MemoView&>(view);
        text = memo.text();
        dataSet = memo.dataSet();
        dataField = memo.dataField();
    } else if (view.kind() == ObjectKind::Qr) {
        const auto& qr = static_cast<const QrView&>(view);
        text = qr.text();
        dataSet = qr.dataSet();
        dataField = qr.dataField();
    } else {
        return shown;
    }
    try {
        // As print does: a memo with its own text shows that text, a bound one with none its field.
        const TextTemplate compiled = m_compiler->compileText(text);
        if (compiled.isEmpty() && !dataSet.isEmpty() && !dataField.isEmpty()) {
            shown.text = ExpressionCompiler::toText(m_compiler->field(dataSet, dataField)->evaluate(m_context));
        } else {
            shown.text = compiled.render(m_context, view.kind() == ObjectKind::Memo ? TextTemplate::Values::Isolated
                                                                                    : TextTemplate::Values::AsIs);
        }
    } catch (const ReportError&) {
        return shown;
    }
    shown.valid = true;
    if (view.kind() == ObjectKind::Memo && !shown.text.isEmpty()) {
        // Fitted once here, for the cut mark and for drawing: the text layout is the costly part.
        const auto& memo = static_cast<const MemoView&>(view);
        shown.fitted = memoTextItem(memo, memoFont(memo));
        shown.fitted.text = shown.text;
        shown.cut = fitMemoItem(memo, shown.fitted, &PagePainter::layoutText).isCut();
    }
    return shown;
}

QRectF CanvasValues::print(const View& view, QPointF at, const QRectF& qrRoom, const SymbolBottoms& bottoms,
                           std::vector<PlacedSymbol>* symbols)
{
    // What print leaves out takes its own box, as in print; the canvas still shows it there.
    if (!view.isVisible() || (view.kind() != ObjectKind::Memo && view.kind() != ObjectKind::Qr)) {
        return {};
    }
    const Shown& value = shown(view);
    if (!value.valid || value.text.isEmpty()) {
        return {};
    }
    Printed& printed = m_printed[&view];
    if (view.kind() == ObjectKind::Memo) {
        const auto& memo = static_cast<const MemoView&>(view);
        TextItem item = value.fitted;
        // Settings that only change how the fitted text is drawn are not part of the kept value.
        item.frame = frameStyleOf(memo);
        item.color = memo.textColor();
        item.vAlign = memo.vAlign();
        item.rect.moveTopLeft(at);
        printed.item = std::move(item);
        return std::get<TextItem>(*printed.item).rect;
    }
    const auto& qr = static_cast<const QrView&>(view);
    const auto bottom = bottoms.find(&view);
    const QrPlacement placement =
        placeQr(qr, value.text, at, qrRoom, [&qr](const QString& text) { return canvasQrSymbol(qr, text); },
                bottom == bottoms.end() ? std::numeric_limits<double>::infinity() : bottom->second);
    if (!placement.symbol.isValid()) {
        return {};
    }
    if (symbols) {
        symbols->push_back(PlacedSymbol{&view, placement.rect, placement.smallest});
    }
    QrItem item;
    item.name = qr.name();
    item.text = value.text;
    item.frame = frameStyleOf(qr);
    item.quietZone = qr.quietZone();
    item.rotation = qr.rotation();
    item.showText = qr.showText();
    item.color = qr.color();
    item.symbol = placement.symbol;
    item.encoded = placement.encoded;
    item.moduleSize = placement.moduleSize;
    item.rect = placement.rect;
    printed.item = std::move(item);
    return placement.rect;
}

void CanvasValues::layOut(const ReportPage& page)
{
    m_printed.clear();
    m_growth.clear();
    const QRectF room = qrRoom(page);
    const QPointF origin(page.leftMarginMm() * kUnitsPerMm, page.topMarginMm() * kUnitsPerMm);
    const ViewPrinter printer = [&](const View& view, QPointF at) { return print(view, at, room, {}, nullptr); };
    double footers = 0;
    for (const auto& child : page.children()) {
        if (child->isBand() && static_cast<const Band&>(*child).type() == Band::Type::PageFooter) {
            footers += child->height();
        }
    }
    const double bodyBottom = pageBodyBottom(page, footers);
    for (const auto& child : page.children()) {
        if (child->isBand()) {
            const auto& band = static_cast<const Band&>(*child);
            const QPointF bandOrigin = origin + QPointF(band.left(), band.top());
            const Band::Type type = band.type();
            // Bands of the body keep to it as they print: their symbols give back growth first.
            const ViewLayout layout =
                type == Band::Type::PageHeader || type == Band::Type::PageFooter || type == Band::Type::ReportTitle
                    ? placeViews(band, bandOrigin, printer)
                    : fitBandToBody(bandOrigin.y(), band.height(), bodyBottom, [&](const SymbolBottoms& bottoms) {
                          BandAttempt attempt;
                          attempt.layout = placeViews(band, bandOrigin, [&](const View& view, QPointF at) {
                              return print(view, at, room, bottoms, &attempt.symbols);
                          });
                          return attempt;
                      });
            for (const PlacedView& placed : layout.views) {
                m_printed[placed.view].rect = placed.printed;
            }
            m_growth.insert(&band, layout.growth);
        } else if (child->isView()) {
            // Views straight on the page print where they stand, on every sheet, pushing nothing.
            const auto& view = static_cast<const View&>(*child);
            const QPointF at = origin + QPointF(view.left(), view.top());
            const QRectF rect = printer(view, at);
            m_printed[&view].rect = rect.isNull() ? QRectF(at, QSizeF(view.width(), view.height())) : rect;
        }
    }
}

const CanvasValues::Printed* CanvasValues::printed(const View& view) const
{
    const auto found = m_printed.constFind(&view);
    return found == m_printed.cend() ? nullptr : &*found;
}

double CanvasValues::growth(const Band& band) const
{
    return m_growth.value(&band, 0.0);
}

} // namespace reportdesigner
