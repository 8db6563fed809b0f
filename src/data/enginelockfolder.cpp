#include "data/enginelockfolder.h"

#include "common/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace data {

namespace {

// Run as root, the engine hands its lock files to its own service account and group, which the
// station's users are not members of. In the station's folder they go back to the folder's group
// (their mode already lets the group in): when the program starts, for files an earlier run left,
// and when it ends, for the ones it made.
QByteArray g_stationLockFolder;

void returnLockFilesToTheGroup()
{
    struct stat folder {};
    if (g_stationLockFolder.isEmpty() || ::stat(g_stationLockFolder.constData(), &folder) != 0) {
        return;
    }
    const QDir dir(QFile::decodeName(g_stationLockFolder));
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QByteArray path = g_stationLockFolder + '/' + QFile::encodeName(name);
        struct stat file {};
        if (::lstat(path.constData(), &file) == 0 && S_ISREG(file.st_mode) && file.st_gid != folder.st_gid) {
            [[maybe_unused]] const int changed = ::lchown(path.constData(), uid_t(-1), folder.st_gid);
        }
    }
}

} // namespace

QString engineLockFolder()
{
    return common::GetSharedDocumentsFolder() + QStringLiteral(".firebird-lock");
}

QString useEngineLockFolder()
{
    const QString given = qEnvironmentVariable("FIREBIRD_LOCK");
    if (!given.isEmpty()) {
        return given;
    }
    const QString folder = engineLockFolder();
    const QByteArray native = QFile::encodeName(folder);
    if (!QFileInfo(folder).isDir()) {
        // Made private first: nobody else may use it before its rights are set.
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
            return {};
        }
        struct stat parent {};
        if (::stat(QFile::encodeName(QFileInfo(folder).absolutePath()).constData(), &parent) == 0 &&
            (parent.st_mode & S_ISGID) != 0) {
            // The folder took the station's group from its setgid parent; the engine's lock files
            // made in it take it too, and their group rights come from the engine.
            ::chmod(native.constData(), 02770);
        }
    }
    if (::access(native.constData(), R_OK | W_OK | X_OK) != 0) {
        return {};
    }
    struct stat status {};
    if (::geteuid() == 0 && ::stat(native.constData(), &status) == 0 && (status.st_mode & S_ISGID) != 0 &&
        g_stationLockFolder.isEmpty()) {
        g_stationLockFolder = native;
        returnLockFilesToTheGroup();
        std::atexit(returnLockFilesToTheGroup);
    }
    qputenv("FIREBIRD_LOCK", native);
    return folder;
}

} // namespace data
