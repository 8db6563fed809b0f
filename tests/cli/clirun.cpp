#include "clirun.h"

#include "support/testenvironment.h"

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

} // namespace clitest
