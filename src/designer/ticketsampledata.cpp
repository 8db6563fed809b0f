#include "designer/ticketsampledata.h"

#include "common/error.h"
#include "platform/report/model/memoryrowsource.h"
#include "ticket/checkdata.h"
#include "ticket/storedweighing.h"
#include "ticket/ticketforms.h"

#include <QCoreApplication>

namespace designer {

using reportdesigner::CanvasContent;

TicketSampleData::TicketSampleData(ticket::TRepBasicWeightTicketForm& form, data::TFirebirdDataModule* module,
                                   int customFieldCount)
    : m_form(form), m_module(module), m_customFieldCount(customFieldCount)
{
}

reportdesigner::SampleRows TicketSampleData::rows(CanvasContent content, int ticketNumber)
{
    ticket::TicketValues values;
    switch (content) {
    case CanvasContent::Expressions:
        return {};
    case CanvasContent::DemoValues:
        values = m_form.DemoValues(m_customFieldCount);
        break;
    case CanvasContent::StoredWeighing:
    case CanvasContent::LongestValues:
        if (!m_module) {
            throw common::Error(
                QCoreApplication::translate("designer", "There is no database to read the values from."));
        }
        // The longest values: as long as the longest each column holds, as the template check has them.
        values = content == CanvasContent::StoredWeighing
                     ? ticket::readWeighing(*m_module, ticketNumber).values
                     : ticket::widestValues(ticket::storedFieldLengths(*m_module, ticket::LengthSource::Longest));
        break;
    }
    const QVariantMap row = ticket::TicketRecordRow(values);
    auto source = std::make_shared<report::MemoryRowSource>(row.keys());
    source->appendRow(row);
    return {{ticket::ticketDataSetName(), source}};
}

} // namespace designer
