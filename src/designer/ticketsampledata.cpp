/*
 * Builds the single ticket record row that the designer's values view shows, from one of three
 * sources: the form's demo values, a stored weighing read by ticket number, or the widest values
 * that the stored field lengths allow. rows() picks the source from the canvas content and wraps
 * the row in an in-memory row source under the ticket data set's name. chooseSample() asks the
 * user for the number, and a successful ChosenSample read sets where the next question starts. The
 * database is only read.
 */
#include "designer/ticketsampledata.h"

#include "common/error.h"
#include "common/help.h"
#include "platform/report/model/memoryrowsource.h"
#include "platform/reportdesigner/window/designerhelp.h"
#include "ticket/checkdata.h"
#include "ticket/storedweighing.h"
#include "ticket/ticketforms.h"

#include <QCoreApplication>
#include <QInputDialog>

#include <limits>

namespace designer {

using reportdesigner::CanvasContent;

namespace {

// The host's own texts, translated in its context as lupdate finds them.
QString cmdShowStoredWeighing()
{
    return QCoreApplication::translate("designer", "Show Stored &Weighing...");
}
QString ticketNumberCaption()
{
    return QCoreApplication::translate("designer", "Stored Weighing");
}
QString ticketNumberLabel()
{
    return QCoreApplication::translate("designer", "Ticket number:");
}

} // namespace

TicketSampleData::TicketSampleData(ticket::TRepBasicWeightTicketForm& form, data::TFirebirdDataModule* module,
                                   int customFieldCount)
    : m_form(form), m_module(module), m_customFieldCount(customFieldCount)
{
}

// Expressions content yields no rows, so the canvas keeps showing the expressions themselves.
// DemoValues works even with a null module, while ChosenSample and LongestValues throw
// common::Error without one.
reportdesigner::SampleRows TicketSampleData::rows(CanvasContent content, int ticketNumber)
{
    ticket::TicketValues values;
    switch (content) {
    case CanvasContent::Expressions:
        return {};
    case CanvasContent::DemoValues:
        values = m_form.DemoValues(m_customFieldCount);
        break;
    case CanvasContent::ChosenSample:
    case CanvasContent::LongestValues:
        if (!m_module) {
            throw common::Error(
                QCoreApplication::translate("designer", "There is no database to read the values from."));
        }
        // The longest values: as long as the longest each column holds, as the template check has them.
        if (content == CanvasContent::ChosenSample) {
            values = ticket::readWeighing(*m_module, ticketNumber).values;
            // Set only after the read, so a read that throws leaves the previous starting number
            // in place.
            m_ticketNumber = ticketNumber; // the next question starts from it
        } else {
            values = ticket::widestValues(ticket::storedFieldLengths(*m_module, ticket::LengthSource::Longest));
        }
        break;
    }
    // The row's own keys become the source's columns, so the one appended row always matches them.
    const QVariantMap row = ticket::TicketRecordRow(values);
    auto source = std::make_shared<report::MemoryRowSource>(row.keys());
    source->appendRow(row);
    return {{ticket::ticketDataSetName(), source}};
}

std::optional<reportdesigner::SampleCommand> TicketSampleData::sampleCommand() const
{
    return reportdesigner::SampleCommand{QStringLiteral("actionShowStoredWeighing"), cmdShowStoredWeighing(),
                                         QKeySequence(Qt::CTRL | Qt::Key_3)};
}

std::optional<int> TicketSampleData::chooseSample(QWidget* parent)
{
    bool ok = false;
    const reportdesigner::HelpSectionScope help(parent, common::helpsection::kDataViews);
    // The accepted range runs from 1 to the largest int in steps of 1. A cancelled dialog leaves
    // ok false and yields an empty optional rather than a number.
    const int number = QInputDialog::getInt(parent, ticketNumberCaption(), ticketNumberLabel(), m_ticketNumber, 1,
                                            std::numeric_limits<int>::max(), 1, &ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

} // namespace designer
