#pragma once
// A stored weighing read from the database and formatted for display on a ticket.
//
// Display forms: weights as whole numbers when whole, else with up to three decimals, the net
// weight without its sign (the sign only tells the direction); dates and times as
// "yyyy-MM-dd HH:mm"; prices with the installation's price display format when it has one,
// else with two decimals; look-up values (truck, driver, client, material, warehouse, users,
// truck type, discount class, custom fields) by their names; how the weights were taken in the
// words the weighing lists use for RECORDSAVETYPE.

#include "ticket/ticketforms.h"

#include <QDateTime>

namespace data {
class TFirebirdDataModule;
}

namespace ticket {

struct StoredWeighing {
    int tblId = 0;
    TicketValues values;
    // When the ticket was first printed; invalid when never.
    QDateTime printDateTime;
};

// Reads the weighing with this ticket number; throws common::Error when there is none.
StoredWeighing readWeighing(data::TFirebirdDataModule& module, int ticketNumber);

QString formatWeight(const QVariant& value, bool absolute = false);
QString formatDateTime(const QVariant& value);
QString formatPrice(const QVariant& value);

} // namespace ticket
