/*
 * Gives tests two ways to run morvenda-cli commands and a reader for the item files that `render
 * --items` writes. runCli starts the built program as a child process, writes the given input,
 * closes its input and waits for the end. runInProcess calls a command routine directly, with
 * descriptors 1 and 2 pointed at temporary files. readItems turns each JSON line into an Item. All
 * three report problems through the running test with EXPECT or ADD_FAILURE and still return a
 * result.
 */
#include "clirun.h"

#include "support/testenvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

namespace clitest {

// Closing the write channel gives the child end of input, so a command that reads until then
// finishes even when input is empty. A crash or kill yields exitCode -1 instead of QProcess's
// code; a timeout fails the test but the captured output is still returned.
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

CliRun runInProcess(const std::function<int()>& command)
{
    // Files, not pipes: a routine that writes more than a pipe holds would wait for a reader.
    QTemporaryFile out;
    QTemporaryFile err;
    if (!out.open() || !err.open()) {
        ADD_FAILURE() << "cannot make the capture files";
        // A default CliRun is returned, whose exitCode is -1.
        return {};
    }
    // The flush must come before redirecting, or text buffered earlier would end up in the capture
    // files.
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = ::dup(1);
    const int savedErr = ::dup(2);
    ::dup2(out.handle(), 1);
    ::dup2(err.handle(), 2);
    CliRun run;
    run.exitCode = command();
    // The command's buffered text must reach the files before descriptors 1 and 2 are restored.
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(savedOut, 1);
    ::dup2(savedErr, 2);
    ::close(savedOut);
    ::close(savedErr);
    // Both descriptors shared the files' offset, which now stands at the end, so reading must
    // start again from 0.
    out.seek(0);
    err.seek(0);
    run.output = QString::fromUtf8(out.readAll());
    run.errors = QString::fromUtf8(err.readAll());
    return run;
}

std::vector<Item> readItems(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<Item> items;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // The last newline leaves an empty part, which is skipped.
        if (line.isEmpty()) {
            continue;
        }
        QJsonParseError error;
        const QJsonObject o = QJsonDocument::fromJson(line, &error).object();
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        // The nine keys are exactly the nine read below: page, name, kind, left, top, width,
        // height, text and warnings.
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
