#pragma once
// morvenda-cli doctor: the installation as the programs see it, for installers. One line a fact;
// exit code 1 when something the designer needs is missing. No secret is ever printed.

#include <QStringList>

namespace cli {

int doctor(const QStringList& arguments);

} // namespace cli
