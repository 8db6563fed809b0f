#pragma once
// morvenda-cli store-password: writes a database password into the machine settings, encrypted.

#include <QStringList>

namespace cli {

int storePassword(const QStringList& arguments);

} // namespace cli
