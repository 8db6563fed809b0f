/*
 * Creates the system accounts and the temporary folder tree that the shared-station test needs,
 * and runs programs inside it as those accounts. StationAccounts clears out any accounts of the
 * same names, then creates the group and then each user in turn, stopping at the first failure and
 * keeping its error text. Its destructor removes them again. Station builds a temporary root that
 * other users can enter: a shared folder owned by the group, and a machine settings file that
 * points at it. Programs are copied into that root with install, and runAs starts them as a given
 * user with a clean environment whose XDG_CONFIG_DIRS is that settings folder.
 */
#include "package/station.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace stationtest {

using testsupport::runProgram;

StationAccounts::StationAccounts(const QString& group, const QStringList& users) : m_group(group), m_users(users)
{
    // Clears accounts left over from an earlier aborted run, so that groupadd and useradd do not
    // fail on existing names; remove ignores exit codes, so having nothing to delete is fine.
    remove();
    const testsupport::ProgramRun grouped =
        runProgram(QStringLiteral("/usr/sbin/groupadd"), {QStringLiteral("--system"), m_group});
    // If the group cannot be made, no user is attempted; error() then holds groupadd's stderr, and
    // the destructor still tries to delete everything.
    if (grouped.exitCode != 0) {
        m_error = grouped.errors;
        return;
    }
    for (const QString& user : m_users) {
        const testsupport::ProgramRun added = runProgram(
            QStringLiteral("/usr/sbin/useradd"),
            {QStringLiteral("--system"), QStringLiteral("--no-create-home"), QStringLiteral("--user-group"),
             QStringLiteral("--groups"), m_group, QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin"), user});
        // The first user that fails stops the loop, so later users are never created and m_error
        // holds only this error.
        if (added.exitCode != 0) {
            m_error = added.errors;
            return;
        }
    }
}

StationAccounts::~StationAccounts()
{
    remove();
}

void StationAccounts::remove()
{
    // Exit codes are ignored, so this works whether the accounts exist, were only partly made, or
    // are already gone.
    for (const QString& user : m_users) {
        runProgram(QStringLiteral("/usr/sbin/userdel"), {user});
    }
    runProgram(QStringLiteral("/usr/sbin/groupdel"), {m_group});
}

// The XXXXXX in the template is replaced with unique characters; QTemporaryDir creates the folder
// with owner-only access, hence the chmod to 0755 so the station users can enter it.
Station::Station(const QString& group) : m_dir(QDir::tempPath() + QStringLiteral("/morvenda-station-XXXXXX"))
{
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
    // The shared folder goes to root and the station group only if getgrnam finds the group. Mode
    // 02775 sets setgid, so new entries inherit the group, and makes it group-writable.
    QDir().mkpath(shared());
    if (const struct group* station = ::getgrnam(group.toLocal8Bit().constData())) {
        ::chown(QFile::encodeName(shared()).constData(), 0, station->gr_gid);
    }
    ::chmod(QFile::encodeName(shared()).constData(), 02775);
    // This etc-xdg folder is what runAs passes as XDG_CONFIG_DIRS, so this file becomes the users'
    // machine settings. If it cannot be opened, no settings are written and nothing reports it.
    QDir().mkpath(m_dir.path() + QStringLiteral("/etc-xdg/Dalvoren"));
    QFile settings(m_dir.path() + QStringLiteral("/etc-xdg/Dalvoren/Kestrova.conf"));
    if (settings.open(QIODevice::WriteOnly)) {
        settings.write(QStringLiteral("[General]\nAPP_SHARED_FOLDER=%1\n").arg(shared()).toUtf8());
    }
}

QString Station::install(const QString& program, const QString& name)
{
    // The station's users cannot reach the build tree of root.
    const QString target = m_dir.path() + QLatin1Char('/') + name;
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(target);
    QFile::copy(program, target);
    ::chmod(QFile::encodeName(target).constData(), 0755);
    return target;
}

testsupport::ProgramRun Station::runAs(const QString& user, const QString& program, const QStringList& arguments,
                                      const QStringList& extra, int timeoutMs)
{
    // Each user gets one home under the station root. It is created and chowned on the first run
    // only, and 0700 keeps it private from the other station user.
    const QString home = m_dir.path() + QStringLiteral("/home-") + user;
    if (!QFileInfo::exists(home)) {
        QDir().mkpath(home);
        runProgram(QStringLiteral("/usr/bin/chown"), {user, home});
        ::chmod(QFile::encodeName(home).constData(), 0700);
    }
    // env -i drops the caller's whole environment; only these variables, plus extra, reach the
    // program. extra is inserted before /bin/sh, so env reads each NAME=value as a variable.
    QStringList command{QStringLiteral("-u"), user, QStringLiteral("--"), QStringLiteral("/usr/bin/env"),
                        QStringLiteral("-i"), QStringLiteral("HOME=") + home,
                        QStringLiteral("XDG_CONFIG_HOME=") + home + QStringLiteral("/config"),
                        QStringLiteral("XDG_DATA_HOME=") + home + QStringLiteral("/data"),
                        QStringLiteral("XDG_STATE_HOME=") + home + QStringLiteral("/state"),
                        QStringLiteral("XDG_RUNTIME_DIR=") + home + QStringLiteral("/run"),
                        QStringLiteral("XDG_CONFIG_DIRS=") + m_dir.path() + QStringLiteral("/etc-xdg"),
                        QStringLiteral("PATH=/usr/bin:/bin")};
    command += extra;
    // sh gets program as $0 and the arguments appended below as "$@". It sets umask 022 and then
    // execs the program, so the process that runs is the program itself, not a shell.
    command += {QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("umask 022 && exec \"$0\" \"$@\""),
                program};
    return runProgram(QStringLiteral("/usr/sbin/runuser"), command + arguments, timeoutMs);
}

} // namespace stationtest
