#pragma once
// morvenda-cli render, inspect and check: the ticket routines without the designer.

#include <QStringList>

namespace cli {

int render(const QStringList& arguments);
int inspect(const QStringList& arguments);
// The pre-flight check: one finding a line; exit code 1 when there are errors.
int check(const QStringList& arguments);

} // namespace cli
