#include "data/enginelockfolder.h"

#include "common/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace data {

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
    qputenv("FIREBIRD_LOCK", native);
    return folder;
}

} // namespace data
