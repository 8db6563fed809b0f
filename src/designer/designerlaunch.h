#pragma once
// The designer launch: the ticket-report form, the template readied for this installation, the
// run mode from the command line, and the designer opened modally on the chosen template.

#include "designer/designerhost.h"

#include <QStringList>

#include <memory>

namespace data {
class TFirebirdDataModule;
}
namespace ticket {
class TRepWeightTicketSample1;
}

namespace designer {

// Process-wide: true only when the first argument is exactly "-m".
extern bool MultiWeighingMode;

// The one ticket-report form of the process, created by the launch; null before it.
ticket::TRepWeightTicketSample1* RepWeightTicketSample1();

void LaunchDesigner(data::TFirebirdDataModule& module, const QStringList& arguments, const DesignOptions& options = {});

// Releases the form (the application object does it when the process ends).
void ReleaseTicketForm();

} // namespace designer
