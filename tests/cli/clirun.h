#pragma once
// Runs morvenda-cli as a separate program, the way scripts and checks use it.

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace clitest {

struct CliRun {
    int exitCode = -1;
    QString output;
    QString errors;
};

CliRun runCli(const QStringList& arguments, const QByteArray& input = {});

// Runs one of morvenda-cli's command routines (cli::render, cli::check ...) in this process, with
// what it writes to standard output and error captured: the program's own code without a process
// start, for tests that print many tickets.
CliRun runInProcess(const std::function<int()>& command);

// One line of `render --items FILE`: a drawn item of the prepared pages.
struct Item {
    int page = 0;
    QString name;
    QString kind;
    QRectF rect;
    QString text;
    QStringList warnings;
};

// The items of a file `render --items` wrote; every line must be a JSON object of the listed keys.
std::vector<Item> readItems(const QString& path);

} // namespace clitest
