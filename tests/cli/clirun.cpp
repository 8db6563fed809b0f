#include "clirun.h"

#include "support/testenvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace clitest {

CliRun runCli(const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(testsupport::binDir() + QStringLiteral("/morvenda-cli"), arguments);
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

std::vector<Item> readItems(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<Item> items;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty()) {
            continue;
        }
        QJsonParseError error;
        const QJsonObject o = QJsonDocument::fromJson(line, &error).object();
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        EXPECT_EQ(o.keys().size(), 9) << line.toStdString();
        Item item;
        item.page = o.value(QStringLiteral("page")).toInt();
        item.name = o.value(QStringLiteral("name")).toString();
        item.kind = o.value(QStringLiteral("kind")).toString();
        item.rect = QRectF(o.value(QStringLiteral("left")).toDouble(), o.value(QStringLiteral("top")).toDouble(),
                           o.value(QStringLiteral("width")).toDouble(), o.value(QStringLiteral("height")).toDouble());
        item.text = o.value(QStringLiteral("text")).toString();
        for (const QJsonValue& warning : o.value(QStringLiteral("warnings")).toArray()) {
            item.warnings << warning.toString();
        }
        items.push_back(item);
    }
    return items;
}

} // namespace clitest
