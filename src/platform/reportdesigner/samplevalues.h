#pragma once
// The canvas's values view: what each view would print with sample rows (placeholders, a stored
// weighing, the longest stored values) instead of its expressions, and which memos would cut their
// text. The rows come from the host through SampleDataProvider, so the designer knows no database;
// evaluating never writes anything back.

#include "platform/report/expression.h"

#include <QHash>
#include <QSizeF>
#include <QString>

#include <map>
#include <memory>

namespace report {
class Report;
class RowSource;
class View;
} // namespace report

namespace reportdesigner {

enum class CanvasContent { Expressions, DemoValues, StoredWeighing, LongestValues };

// Sample rows by dataset user name; the first row of each is shown.
using SampleRows = std::map<QString, std::shared_ptr<report::RowSource>>;

class SampleDataProvider {
public:
    virtual ~SampleDataProvider() = default;
    // Rows for a kind of content other than Expressions (ticketNumber: the stored weighing's).
    // Throws std::exception with a sentence for the user when they cannot be had.
    virtual SampleRows rows(CanvasContent content, int ticketNumber) = 0;
};

class CanvasValues {
public:
    CanvasValues(const report::Report& report, SampleRows rows);
    ~CanvasValues();

    struct Shown {
        QString text;
        // The text does not fit the memo: lines left out, or a line wider than an unwrapped memo.
        bool cut = false;
        // False when the view's expressions cannot be evaluated (an unknown field): the canvas keeps
        // showing its design text.
        bool valid = false;
    };
    // What a memo or QR symbol shows; kept until the view's text, binding, font or size changes.
    const Shown& shown(const report::View& view);

private:
    struct Entry {
        QString source;
        QSizeF size;
        bool filled = false;
        Shown shown;
    };
    static QString sourceKey(const report::View& view);
    Shown evaluate(const report::View& view);

    const report::Report& m_report;
    SampleRows m_rows;
    std::unique_ptr<report::ExpressionCompiler> m_compiler;
    report::EvalContext m_context;
    QHash<const report::View*, Entry> m_entries;
};

} // namespace reportdesigner
