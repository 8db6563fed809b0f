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

    // ChosenSample is a stored weighing, by its ticket number.
    reportdesigner::SampleRows rows(reportdesigner::CanvasContent content, int ticketNumber) override;
    std::optional<reportdesigner::SampleCommand> sampleCommand() const override;
    // Asks for a ticket number, starting from the last one shown.
    std::optional<int> chooseSample(QWidget* parent) override;

private:
    ticket::TRepBasicWeightTicketForm& m_form;
    data::TFirebirdDataModule* m_module;
    int m_customFieldCount;
    int m_ticketNumber = 1;
};

} // namespace designer
