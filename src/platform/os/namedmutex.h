#pragma once
// Stand-in for a named mutex created owned: an exclusive flock on a lock file named after the
// mutex. The lock is held until the process ends; the kernel drops it when the process dies.

#include <QString>

namespace os {

class NamedMutex {
public:
    enum class Result { Created, AlreadyExists };

    // Takes the lock for name. Never releases it: the file descriptor is left open on purpose,
    // as the original never closes its mutex handles. Throws OsError when the lock file cannot
    // be created at all.
    static Result createOwned(const QString& name);

    // The folder that holds the lock files ($XDG_RUNTIME_DIR, else a per-user folder under /tmp).
    static QString lockFolder();
};

} // namespace os
