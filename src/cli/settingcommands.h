#pragma once
// morvenda-cli store-password: writes a database password into the machine settings, encrypted;
// morvenda-cli print-offset: shows or sets this user's print offset for pre-printed forms;
// morvenda-cli owner: shows or sets the installation owner's name and address (the ticket heading).

#include <QStringList>

namespace cli {

int storePassword(const QStringList& arguments);
int printOffset(const QStringList& arguments);
int owner(const QStringList& arguments);

// Why this user may not change the machine-wide settings file (a sentence naming it and saying who
// may), or an empty text when they may.
QString machineSettingsRefusal(const QString& file);

} // namespace cli
