#pragma once
// The pre-flight check of a template with the data its row sources hold: what would go wrong on paper
// before a ticket is printed. Names that expressions cannot resolve are errors; memos cut or shrunk by
// the data, characters no installed font draws, QR symbols too full or too dense for ticket printers,
// views off the printable page and views lying over each other are warnings, as designed and as the
// prepared pages print them (after symbols grew, memos stretched and bands moved).

#include <QString>

#include <vector>

namespace report {

class Report;

struct Finding {
    enum class Severity { Error, Warning };
    enum class Kind {
        UnknownName,     // dataset, field, variable, function or master band
        BadExpression,   // an expression that does not parse or cannot be evaluated
        TextCut,         // lines left out, or a line cut at the memo's sides
        TextShrunk,      // the font made smaller to fit
        MissingGlyph,    // characters no installed font has
        QrPayload,       // the text does not fit the symbol whole
        QrDensity,       // modules too small for ticket printers
        OutsidePage,
        NearPageEdge,    // inside the strip printers leave blank
        Overlap,
        Preparation,     // anything else preparation reports
        MissingContent,  // something the printed document must show is not on it
        PrintedOverlap,  // views that do not overlap as designed print over each other (a grown QR symbol,
                         // a stretched memo, a view hanging out of its band over the next one)
        OutsideBody,     // prints into the margins, or a body band's view into the page footers
        OffsetCut,       // the station's print offset moves the view off the paper (an error: printing
                         // refuses such a ticket)
    };

    Severity severity = Severity::Warning;
    Kind kind = Kind::Preparation;
    // The object the finding is about (empty when it concerns the whole report).
    QString object;
    QString message;
    // The other object of an overlap, which the message names.
    QString other;

    // "error: OBJECT: message" or "warning: ...", one finding a line (translated where a translator is
    // loaded; the command line has none).
    QString line() const;
};

// Printer resolutions at which QR module sizes are judged, in dots per inch.
inline constexpr int kCheckedPrinterDpis[] = {203, 300, 600};
// The fewest printer dots a QR module may take and still scan reliably.
inline constexpr double kQrMinModuleDots = 2;

// Prepares the report with its row sources as they are (replacing the previous prepared result) and
// returns the findings. The places of views are judged as designed; the report's print offset is
// judged on its own, naming each view it moves off the paper and how much offset fits. The findings
// come errors first, then in the order of the report's objects. Throws nothing about the template
// itself: a report that cannot be prepared gives error findings.
std::vector<Finding> checkTemplate(Report& report);

bool hasErrors(const std::vector<Finding>& findings);

} // namespace report
