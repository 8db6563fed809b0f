#pragma once
// The canvas's values view: what each view prints with sample rows (placeholders, a sample the host
// lets the user choose, the longest stored values) instead of its expressions, which memos cut their
// text, and where and how large each band and view prints with them. The rows come from the host through
// SampleDataProvider, so the designer knows no database; evaluating never writes anything back.

#include "platform/report/layout/preparedreport.h"

#include <QHash>
#include <QKeySequence>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <map>
#include <memory>
#include <optional>

namespace report {
class Band;
class Report;
class ReportObject;
class ReportPage;
class RowSource;
class View;
} // namespace report

class QWidget;

namespace reportdesigner {

// ChosenSample: a sample of the host's that the user picks by its number.
enum class CanvasContent { Expressions, DemoValues, ChosenSample, LongestValues };

// The View menu's command that offers the host's ChosenSample: its object name, text and keys.
struct SampleCommand {
    QString objectName;
    QString text;
    QKeySequence shortcut;
    bool operator==(const SampleCommand&) const = default;
};

// Sample rows by dataset user name; the first row of each is shown.
using SampleRows = std::map<QString, std::shared_ptr<report::RowSource>>;

// Where the canvas's data views get their values: the host that knows the data implements it and
// hands it to DesignerWindow::setSampleDataProvider (the designer does not own it; it must outlive
// the window or be taken back with nullptr). Without one, only Expressions can be shown.
//
// An implementer returns, for each dataset the template's views read (by its user name, as in the
// template's "[frxDBDataset1.\"Field\"]"), a row source whose first row holds the values to show.
// The designer calls rows() on the user's choice of content, never for Expressions, and keeps the
// result until the next choice; a missing dataset leaves its views showing their expressions.
// Example, a host with one fixed row:
//
//     class FixedSamples final : public SampleDataProvider {
//     public:
//         SampleRows rows(CanvasContent, int) override
//         {
//             auto sample = std::make_shared<report::MemoryRowSource>();
//             sample->setFieldNames({QStringLiteral("TrkPlate")});
//             sample->appendRow({{QStringLiteral("TrkPlate"), QStringLiteral("ABC 123")}});
//             return {{QStringLiteral("frxDBDataset1"), sample}};
//         }
//     };
class SampleDataProvider {
public:
    virtual ~SampleDataProvider() = default;
    // Rows for a kind of content other than Expressions (sample: the number of the one chosen, for
    // ChosenSample). Throws std::exception with a sentence for the user when they cannot be had; the
    // designer shows the sentence and stays on the content it showed.
    virtual SampleRows rows(CanvasContent content, int sample) = 0;
    // The command that offers ChosenSample, after the demo values; none: the host has no such sample.
    virtual std::optional<SampleCommand> sampleCommand() const { return std::nullopt; }
    // Asks the user, in a dialog over parent, which sample to show; none when the user cancels.
    virtual std::optional<int> chooseSample(QWidget* parent)
    {
        Q_UNUSED(parent);
        return std::nullopt;
    }
};

// The report prepared with the sample rows, as print prepares it, kept for the canvas to draw each
// band and view where, as large as and with the content of its first print.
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
    // What a memo or QR symbol prints, as of the last layOut.
    const Shown& shown(const report::View& view) const;

    // Where a band or view prints with these values and what print draws there, on the sheet.
    struct Printed {
        QRectF rect;
        // The printed text, symbol or picture; none: the view draws from its design in `rect`.
        std::optional<report::PreparedItem> item;
    };
    // Prepares the report with the sample rows through the engine's own preparation and keeps where
    // each object first printed. Bands of `page` that print nothing stand below the band before them.
    // Kept until the next call.
    void layOut(const report::ReportPage& page);
    // nullptr for an object that was not laid out (added since).
    const Printed* printed(const report::ReportObject& object) const;
    // How much taller than designed the band prints.
    double growth(const report::Band& band) const;
    // The prepared pages of the last layOut.
    const report::PreparedReport& prepared() const { return m_prepared; }

private:
    const report::Report& m_report;
    SampleRows m_rows;
    report::PreparedReport m_prepared;
    QHash<const report::ReportObject*, Printed> m_printed;
    QHash<const report::View*, Shown> m_shown;
    QHash<const report::Band*, double> m_growth;
};

} // namespace reportdesigner
