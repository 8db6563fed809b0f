#pragma once
// The ticket's sample data for the designer's values view: the demo placeholders, a stored weighing
// by ticket number, or Arabic values as long as the longest stored per column, as the ticket record
// a printed ticket would carry. Everything is read; nothing is written to the database.

#include "platform/reportdesigner/canvas/samplevalues.h"

namespace data {
class TFirebirdDataModule;
}
namespace ticket {
class TRepBasicWeightTicketForm;
}

namespace designer {

class TicketSampleData final : public reportdesigner::SampleDataProvider {
public:
    // module may be null (no database): only the demo placeholders are then available.
    TicketSampleData(ticket::TRepBasicWeightTicketForm& form, data::TFirebirdDataModule* module, int customFieldCount);

    reportdesigner::SampleRows rows(reportdesigner::CanvasContent content, int ticketNumber) override;

private:
    ticket::TRepBasicWeightTicketForm& m_form;
    data::TFirebirdDataModule* m_module;
    int m_customFieldCount;
};

} // namespace designer
