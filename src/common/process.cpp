#include "common/process.h"

#include "common/terminationsignals.h"

#include <QProcess>

namespace common {

QStringList splitCommandLine(const QString& commandLine)
{
    QStringList args;
    QString current;
    bool inQuotes = false;
    bool haveToken = false;
    for (const QChar c : commandLine) {
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
            haveToken = true;
        } else if (!inQuotes && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (haveToken) {
                args.append(current);
                current.clear();
                haveToken = false;
            }
        } else {
            current.append(c);
            haveToken = true;
        }
    }
    if (haveToken) {
        args.append(current);
    }
    return args;
}

bool ExecuteAndWait(const QStringList& arguments, const QProcessEnvironment& extraEnvironment)
{
    if (arguments.isEmpty()) {
        return false;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    if (!extraEnvironment.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(extraEnvironment);
        process.setProcessEnvironment(env);
    }
    // A library loaded since start-up (the database client) may have taken the signals over.
    TerminationSignals::reclaim();
    if (TerminationSignals::received() != 0) {
        return false;
    }
    process.start(arguments.first(), arguments.mid(1));
    if (!process.waitForStarted(-1)) {
        return false;
    }
    process.closeWriteChannel(); // the child reads no input of ours
    // Waiting in slices lets a termination request stop the child at once instead of after it ends.
    // It is killed outright: a child that holds a database through the embedded engine would swallow
    // a polite SIGTERM just as this program would.
    while (!process.waitForFinished(100)) {
        if (process.state() == QProcess::NotRunning) {
            return false;
        }
        if (TerminationSignals::received() != 0) {
            process.kill();
            process.waitForFinished(-1);
            return false;
        }
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool ExecuteAndWait(const QString& commandLine)
{
    return ExecuteAndWait(splitCommandLine(commandLine), QProcessEnvironment());
}

} // namespace common
