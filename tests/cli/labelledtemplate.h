#pragma once
// A template made the way an operator adds copy and reprint labels to a ticket of their own.

#include <QString>

namespace clitest {

// The built-in single ticket with the copy label and the reprint label printed below its fields,
// saved as labelled.tkt in `folder`; returns its path.
QString labelledTemplate(const QString& folder);

} // namespace clitest
