#pragma once
// Runs morvenda-cli as a separate program, the way scripts and checks use it.

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

namespace clitest {

struct CliRun {
    int exitCode = -1;
    QString output;
    QString errors;
};

CliRun runCli(const QStringList& arguments, const QByteArray& input = {});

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
