/*
 * Lets tests run commands as a second, unprivileged user through setpriv, and open a path of
 * folders that such a user can pass through. runAsOtherUser and otherUserCanRead depend on the
 * test running as root. letOthersReach comes first when the second user must reach a file below
 * the test root.
 */
#include "support/otheruser.h"

#include "support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

namespace testsupport {

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

void letOthersReach(const QString& folder)
{
    const QString root = QDir(testRoot()).canonicalPath();
    QString at = QFileInfo(folder).canonicalFilePath();
    // Walks upward from the folder and adds execute-for-others at each level. It stops after the
    // test root itself, and a folder outside the root changes nothing.
    while (at.startsWith(root)) {
        QFile::setPermissions(at, QFile::permissions(at) | QFile::ExeOther);
        if (at == root) {
            break;
        }
        at = QFileInfo(at).path();
    }
}

OtherUserRun runAsOtherUser(const QStringList& arguments, const QProcessEnvironment& environment,
                            const QByteArray& input)
{
    const QString id = QString::number(kOtherUserId);
    QProcess process;
    process.setProcessEnvironment(environment);
    // Real and effective user and group ids all become kOtherUserId, and supplementary groups are
    // dropped before the arguments run.
    process.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=") + id,
                                                         QStringLiteral("--regid=") + id,
                                                         QStringLiteral("--clear-groups"), QStringLiteral("--")} +
                                                 arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        // A timeout or a crash gives the default run: exit code -1 and no output.
        return {};
    }
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

bool otherUserCanRead(const QString& file)
{
    const OtherUserRun run = runAsOtherUser({QStringLiteral("cat"), file}, QProcessEnvironment::systemEnvironment());
    return run.exitCode == 0;
}

} // namespace testsupport
