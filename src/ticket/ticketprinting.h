#pragma once
// What printing a stored weighing's ticket adds to rendering it: a ticket printed before says so
// (ReprintLabel: "نسخة مكررة" and the date and time of its first print; empty on a first print), and
// a first print is recorded in the weighing's PrintDateTime once the printer has printed the job.

#include "platform/report/output/exporter.h"

#include <QDateTime>
#include <QString>

namespace report {
class Report;
}

namespace ticket {

class TRepBasicWeightTicketForm;

QString reprintLabelVariable(); // "ReprintLabel"
// The label of a ticket first printed at `firstPrint`; empty when it has never been printed.
QString reprintLabel(const QDateTime& firstPrint);
// Gives the report the marks of a print of a ticket first printed at `firstPrint` (invalid: never):
// ReprintLabel, and on a reprint an empty CopyLabel on every copy, so that no copy of a duplicate
// reads as the original; a first print labels its copies as the template says.
void setPrintMarks(report::Report& report, const QDateTime& firstPrint);

// Prepares the stored weighing with this ticket number on the form's report and prints it through the
// form's module. PrintDateTime is set only when the printer printed the job and the ticket had never
// been printed; a refused, failed or unfinished job (which is cancelled) throws report::ReportError and
// leaves the weighing as it was, so that its next print is a first print again.
// Returns the print system's job id.
QString PrintStoredTicket(TRepBasicWeightTicketForm& form, int ticketNumber, const report::PrintOptions& options);

} // namespace ticket
