#pragma once
// The subcommands of morvenda-cli. Each returns the process exit code: 0 on success; on failure
// a one-line reason has been written to standard error.

#include <QStringList>

namespace cli {

int run(const QStringList& arguments);
int createDatabase(const QStringList& arguments);

} // namespace cli
