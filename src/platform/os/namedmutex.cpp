/*
 * Gives one process at a time a named lock. createOwned() turns the name into a lock file in
 * lockFolder() and takes an exclusive, non-blocking flock on it, reporting whether this process
 * now holds the lock or another already does. The descriptor is never closed, so the lock lasts as
 * long as the process.
 */
#include "platform/os/namedmutex.h"

#include "platform/os/oserror.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

QString NamedMutex::lockFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists()) {
        return runtime;
    }
    // The fallback folder carries the real user id, so two users never contend for one lock file.
    return QStringLiteral("/tmp/morvenda-locks-%1").arg(::getuid());
}

NamedMutex::Result NamedMutex::createOwned(const QString& name)
{
    // Refusing separators keeps the lock file directly inside the lock folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
        throw OsError(QStringLiteral("Invalid mutex name: %1").arg(name));
    }
    const QString folder = lockFolder();
    if (!QDir(folder).exists()) {
        ::mkdir(QFile::encodeName(folder).constData(), 0700);
    }
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + name + QStringLiteral(".lock"));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw OsError(
            QStringLiteral("Cannot create the mutex %1: %2").arg(name, QString::fromLocal8Bit(std::strerror(errno))));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        // EWOULDBLOCK means another descriptor already holds the exclusive lock. Any other flock
        // failure throws instead.
        if (err == EWOULDBLOCK) {
            return Result::AlreadyExists;
        }
        throw OsError(
            QStringLiteral("Cannot lock the mutex %1: %2").arg(name, QString::fromLocal8Bit(std::strerror(err))));
    }
    return Result::Created; // fd stays open until the process ends
}

} // namespace os
