#pragma once
// What a weighbridge ticket must print for an inspector to accept it: the ticket number, the date
// and time of the weighing, the gross, tare and net weights and the vehicle's plate, each a field of
// the ticket record bound anywhere on the template, the net weight with its caption on its row, and
// how the weights were taken when they were entered by hand or edited.

#include "platform/report/check/templatecheck.h"

#include <vector>

namespace report {
class Report;
}

namespace ticket {

// Warnings (kind MissingContent) naming what the template does not print; none for a complete ticket.
std::vector<report::Finding> checkTicketContent(const report::Report& report);

} // namespace ticket
