#pragma once
// Preparing a ticket from its data in one call: the ticket record filled from the demo placeholders,
// a stored weighing or given values, the QR payload built from that record, and the report prepared
// so that it prints the payload.

#include "ticket/ticketforms.h"

#include <variant>

namespace data {
class TFirebirdDataModule;
}

namespace ticket {

struct StoredWeighing;

// The demo ticket: the placeholders, with the titles of the first customFieldCount custom fields.
struct DemoTicket {
    int customFieldCount = 0;
};

// The stored weighing with this ticket number, read through the form's module, with its pictures
// and (for a form with the multi-weighing rows) its sub-weighings.
struct StoredTicket {
    int ticketNumber = 0;
    // The weighing, when the caller has read it already; it is read otherwise.
    const StoredWeighing* weighing = nullptr;
};

// Where a ticket's values come from; plain TicketValues are printed as given.
using TicketSource = std::variant<DemoTicket, StoredTicket, TicketValues>;

// How far PrepareTicket takes the ticket. Every stage ends with the QR payload in the record.
enum class TicketStage {
    // The ticket record only: the template, its variables and its prepared pages stay as they are.
    Record,
    // The report prepared with the values; the payload is built from the record that filled.
    Payload,
    // As Payload, but a preparation that stops at a name nothing resolves still gets its payload:
    // the template check names every such name itself.
    Check,
    // As Payload, and the report prepared again so that it prints the payload.
    Printable,
};

// Printable prepares `copies` copies of the ticket.
void PrepareTicket(TRepBasicWeightTicketForm& form, const TicketSource& source,
                   TicketStage stage = TicketStage::Printable, int copies = 1);

// The form's database module, which stored tickets are read from; throws when the form has none.
data::TFirebirdDataModule& storedTicketModule(const TRepBasicWeightTicketForm& form);

// Makes the module's sub-weighing rows those of one weighing (tblID), as a multi-weighing ticket
// prints them.
void openSubWeighings(data::TFirebirdDataModule& module, int tblId);

} // namespace ticket
