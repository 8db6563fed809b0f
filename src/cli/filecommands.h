#pragma once
// morvenda-cli backup, restore and run-script: the database file operations with a result line.

#include <QStringList>

namespace cli {

int backup(const QStringList& arguments);
int restore(const QStringList& arguments);
int runScript(const QStringList& arguments);

} // namespace cli
