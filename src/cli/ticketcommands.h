#pragma once
// morvenda-cli render and inspect: the ticket routines without the designer.

#include <QStringList>

namespace cli {

int render(const QStringList& arguments);
int inspect(const QStringList& arguments);

} // namespace cli
