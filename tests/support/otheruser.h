#pragma once
// A second user of the machine, for tests of who may read a file. Only root can become another
// user; without root these helpers report that they cannot.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace testsupport {

// The user and group id the second user runs with: no account, no supplementary groups.
constexpr unsigned kOtherUserId = 65534;

bool runningAsRoot();

// Lets any user pass through the folders from the test root down to folder (adds search
// permission only, nobody may list them); the folder itself must lie below the test root.
void letOthersReach(const QString& folder);

struct OtherUserRun {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// Runs a program as the second user (through setpriv, never a shell). Requires runningAsRoot().
OtherUserRun runAsOtherUser(const QStringList& arguments, const QProcessEnvironment& environment,
                            const QByteArray& input = {});

// True when the second user can read the file's bytes.
bool otherUserCanRead(const QString& file);

} // namespace testsupport
