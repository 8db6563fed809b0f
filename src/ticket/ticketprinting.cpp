#include "ticket/ticketprinting.h"

#include "data/firebirddatamodule.h"
#include "ticket/storedweighing.h"
#include "ticket/ticketforms.h"
#include "ticket/ticketpreparation.h"

namespace ticket {

QString reprintLabelVariable()
{
    return QStringLiteral("ReprintLabel");
}

QString reprintLabel(const QDateTime& firstPrint)
{
    if (!firstPrint.isValid()) {
        return {};
    }
    // The date and time in an isolate of their own, so the Arabic words around them do not reorder
    // their digits.
    return QStringLiteral("\u0646\u0633\u062e\u0629 \u0645\u0643\u0631\u0631\u0629 \u2068") + formatDateTime(firstPrint) +
           QChar(0x2069);
}

void setPrintMarks(report::Report& report, const QDateTime& firstPrint)
{
    report.setRunValue(reprintLabelVariable(), reprintLabel(firstPrint));
    if (firstPrint.isValid()) {
        report.setRunValue(report::Report::copyLabelVariable(), QString());
    } else {
        report.clearRunValue(report::Report::copyLabelVariable());
    }
}

QString PrintStoredTicket(TRepBasicWeightTicketForm& form, int ticketNumber, const report::PrintOptions& options)
{
    data::TFirebirdDataModule& module = storedTicketModule(form);
    const StoredWeighing weighing = readWeighing(module, ticketNumber);
    setPrintMarks(form.frxReport1, weighing.printDateTime);
    PrepareTicket(form, StoredTicket{ticketNumber, &weighing}, TicketStage::Printable,
                  form.frxReport1.printCopies(options.copies));
    const QString job = form.frxReport1.print(options);
    // Only the first print is recorded: a reprint keeps the date its label shows.
    if (!weighing.printDateTime.isValid()) {
        module.set_ticket_print_datetime(weighing.tblId);
    }
    return job;
}

} // namespace ticket
