#pragma once
// The sample templates a demo installation gets in its template folder, beside the built-in ones
// the designer always has: an 80 mm roll ticket.

#include <QStringList>

namespace ticket {

// Writes each sample into the folder unless a file of its name is there already (a user's edit of
// it stays). Returns the paths written; throws common::Error when one cannot be written.
QStringList writeSampleTemplates(const QString& folder);

} // namespace ticket
