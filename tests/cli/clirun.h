#pragma once
// Runs morvenda-cli as a separate program, the way scripts and checks use it.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace clitest {

struct CliRun {
    int exitCode = -1;
    QString output;
    QString errors;
};

CliRun runCli(const QStringList& arguments, const QByteArray& input = {});

} // namespace clitest
