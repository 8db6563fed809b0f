/*
 * Runs one program with a given environment and waits for it in two stages: first for it to start,
 * then for it to finish. Each stage may take up to timeoutMs, so a run can last nearly twice that.
 * Every outcome, including failure to start, comes back as a ProgramRun.
 */
#include "support/programrun.h"

#include <QProcess>

namespace testsupport {

ProgramRun runProgram(const QString& program, const QStringList& arguments, int timeoutMs,
                      const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted(timeoutMs)) {
        // A program that cannot start gives exit code -1, no output, and QProcess's reason in
        // errors.
        return {-1, {}, QStringLiteral("%1 did not start: %2").arg(program, process.errorString())};
    }
    if (!process.waitForFinished(timeoutMs)) {
        // Killed and reaped on timeout, and the output it wrote so far is kept.
        process.kill();
        process.waitForFinished();
        return {-1, QString::fromLocal8Bit(process.readAllStandardOutput()),
                QStringLiteral("%1 did not finish within %2 ms").arg(program).arg(timeoutMs)};
    }
    // A crash counts as -1 even though QProcess still has an exit code for it.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace testsupport
