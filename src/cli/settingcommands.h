#pragma once
// morvenda-cli store-password: writes a database password into the machine settings, encrypted;
// morvenda-cli print-offset: shows or sets this user's print offset for pre-printed forms.

#include <QStringList>

namespace cli {

int storePassword(const QStringList& arguments);
int printOffset(const QStringList& arguments);

} // namespace cli
