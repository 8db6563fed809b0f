/*
 * Works out, for each memo and QR view on the canvas, the text it would print from the host's
 * sample rows, and whether a memo would cut that text. Each dataset is set to its first row once,
 * and expressions are compiled against those rows. A dataset with no sample falls back to the
 * report's own row source. Results are cached per view and reused until the view's text, binding,
 * layout settings or size change.
 */
#include "platform/reportdesigner/samplevalues.h"

#include "platform/report/memofit.h"
#include "platform/report/memoview.h"
#include "platform/report/qrview.h"
#include "platform/report/report.h"
#include "platform/report/reporterror.h"
#include "platform/report/rowsource.h"

namespace reportdesigner {

using namespace report;

CanvasValues::CanvasValues(const Report& report, SampleRows rows) : m_report(report), m_rows(std::move(rows))
{
    // Only the first row is ever shown, so each source is positioned there once, before any
    // evaluation.
    for (auto& [name, source] : m_rows) {
        if (source) {
            source->first();
        }
    }
    // Dataset names match case-insensitively, and a sample row wins over the report's own source
    // of the same name.
    m_compiler = std::make_unique<ExpressionCompiler>(m_report, [this](const QString& userName) -> RowSource* {
        for (const auto& [name, source] : m_rows) {
            if (name.compare(userName, Qt::CaseInsensitive) == 0) {
                return source.get();
            }
        }
        // Datasets the host has no sample for show what the report itself reads.
        return m_report.rowSource(userName);
    });
    // The time is taken once, so every evaluation through this object sees the same "now".
    m_context.now = QDateTime::currentDateTime();
}

CanvasValues::~CanvasValues() = default;

// QChar(0) separates the strings, so "ab"+"c" and "a"+"bc" give different keys. Views other than
// memos and QR symbols get an empty key, and evaluate() leaves their Shown empty and invalid.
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
    // A missing entry is created here with filled false, so the first call always evaluates. Size
    // is part of the check because whether a memo cuts its text depends on its width and height.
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
        // A memo bound to a field but with empty text shows that field's value. Otherwise its own
        // text is rendered, so own text wins over the binding.
        if (compiled.isEmpty() && !dataSet.isEmpty() && !dataField.isEmpty()) {
            shown.text = ExpressionCompiler::toText(m_compiler->field(dataSet, dataField)->evaluate(m_context));
        } else {
            shown.text = compiled.render(m_context, view.kind() == ObjectKind::Memo ? TextTemplate::Values::Isolated
                                                                                    : TextTemplate::Values::AsIs);
        }
    } catch (const ReportError&) {
        // An expression that cannot be evaluated leaves valid false and text empty, and this
        // result is cached like any other.
        return shown;
    }
    shown.valid = true;
    if (view.kind() == ObjectKind::Memo) {
        // Only memos are fitted, so for a QR view cut always stays false.
        shown.cut = fitMemoText(static_cast<const MemoView&>(view), shown.text).isCut();
    }
    return shown;
}

} // namespace reportdesigner
