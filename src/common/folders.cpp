/*
 * Resolves and creates the installation's folders on demand. GetSharedDocumentsFolder builds the
 * shared folder from the common documents folder, which the platform layer picks using the
 * station's shared folder setting, and adds two fixed levels, creating each with createOneLevel.
 * GetTicketTemplatesFolder adds one more level beneath it and creates every missing level at once.
 * Each level that either function creates goes through shareWithGroup, which widens rights only
 * when the parent folder carries the setgid bit. Nothing is cached: settings and folders are read
 * again on every call.
 */
#include "common/folders.h"

#include "common/error.h"
#include "common/installation.h"
#include "platform/os/settingsstore.h"
#include "platform/os/specialfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

namespace common {

namespace {
// Caps every special folder path at this many characters; left() returns the whole string when it
// is shorter.
constexpr int kMaxPath = 260;

// Creates a single folder level, so its parent must already exist; an existing folder is left as
// it is, rights included.
void createOneLevel(const QString& path)
{
    if (!QFileInfo::exists(path) && QDir().mkdir(path)) { // a failure shows later, when the path is used
        shareWithGroup(path);
    }
}

// Read on every call, like the folders themselves: nothing is cached.
QString stationSharedFolder()
{
    // Opened with false, unlike the per-user store in LoadInstallationSettings, which passes true
    // to create its key; the value is trimmed so surrounding blanks never reach the path.
    const os::SettingsStore machine(os::SettingsRoot::LocalMachine, GetRegistryKeyPath(), false);
    return machine.readString(settingname::sharedFolder()).trimmed();
}
} // namespace

QString GetRegistryKeyPath()
{
    return QStringLiteral("\\Software\\Dalvoren\\Kestrova");
}

// Only the two numbers declared in folders.h are known; any other falls through to the default
// case and yields an empty path.
QString GetSpecialFolderPath(int csidl, bool create)
{
    QString path;
    switch (csidl) {
    case CSIDL_COMMON_DOCUMENTS:
        path = os::commonDocumentsFolder(create, stationSharedFolder());
        break;
    case CSIDL_PERSONAL:
        // writableLocation may return an empty string, in which case mkpath is skipped and the
        // empty path is returned.
        path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (create && !path.isEmpty()) {
            QDir().mkpath(path);
        }
        break;
    default:
        break;
    }
    return path.left(kMaxPath);
}

QString joinPath(const QString& folder, const QString& name)
{
    // An embedded NUL would cut the path short at the system call, so it is refused with
    // common::Error before any joining.
    if (folder.contains(QChar(0)) || name.contains(QChar(0))) {
        throw Error(QStringLiteral("Illegal characters in path."));
    }
    if (folder.isEmpty()) {
        return name;
    }
    // Example: ("/a", "b") and ("/a/", "b") both give "/a/b"; an empty folder gives the name
    // alone.
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

void shareWithGroup(const QString& path)
{
    // Both the path and its parent are made absolute, so a relative path is checked against the
    // folder it lies in under the current directory.
    const QByteArray native = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    const QByteArray parent = QFile::encodeName(QFileInfo(QFileInfo(path).absolutePath()).absoluteFilePath());
    struct stat parentStatus {};
    struct stat status {};
    // Returns without change when either stat fails or the parent lacks setgid.
    if (::stat(parent.constData(), &parentStatus) != 0 || (parentStatus.st_mode & S_ISGID) == 0 ||
        ::stat(native.constData(), &status) != 0) {
        return;
    }
    // Keeps the existing permission bits (07777 masks off the file type) and adds group read and
    // write, plus group search and setgid for a folder so that new entries inherit the group.
    // Example: a folder at 0700 becomes 02770.
    mode_t mode = status.st_mode & 07777;
    mode |= S_IRGRP | S_IWGRP;
    if (S_ISDIR(status.st_mode)) {
        mode |= S_IXGRP | S_ISGID;
    }
    // chmod runs only when a bit is actually added, and its result is not checked.
    if (mode != (status.st_mode & 07777)) {
        ::chmod(native.constData(), mode); // only the owner may; a file of another member is theirs to keep
    }
}

QString withTrailingSeparator(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString GetSharedDocumentsFolder()
{
    // The two fixed levels are created one at a time, each needing the previous one to exist.
    QString path = GetSpecialFolderPath(CSIDL_COMMON_DOCUMENTS, true);
    path = joinPath(path, QStringLiteral("Dalvoren"));
    createOneLevel(path);
    path = joinPath(path, QStringLiteral("Kestrova"));
    createOneLevel(path);
    path = withTrailingSeparator(path);

    // With UseDatabaseFolderAsShared set and a database folder configured, that folder is returned
    // instead, created one level deep; the fixed levels above are still created first.
    const QString folder = installationSettings().databaseFolder;
    if (UseDatabaseFolderAsShared && !folder.isEmpty()) {
        createOneLevel(folder);
        return withTrailingSeparator(folder);
    }
    return path;
}

QString GetTicketTemplatesFolder()
{
    // GetSharedDocumentsFolder ends with a separator, so the name is appended directly.
    const QString path = GetSharedDocumentsFolder() + QStringLiteral("ticket_templates/");
    const QString full = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo(full).isDir()) {
        // The levels that this call creates, outermost first, so that each gets its group rights.
        QStringList missing;
        // Walks up from the target until an existing level is found; prepend leaves the outermost
        // missing level first. The break stops at a root, where path() returns the string itself,
        // so the loop cannot spin.
        for (QString level = QDir::cleanPath(full); !level.isEmpty() && !QFileInfo::exists(level);
             level = QFileInfo(level).path()) {
            missing.prepend(level);
            if (level == QFileInfo(level).path()) {
                break;
            }
        }
        // Unlike createOneLevel, a failure here throws common::Error.
        if (!QDir().mkpath(full)) {
            throw Error(QStringLiteral("Could not create the folder \"%1\".").arg(full));
        }
        // Outermost first, so that once a level gains setgid, the level inside it passes
        // shareWithGroup's parent check.
        for (const QString& level : missing) {
            shareWithGroup(level);
        }
    }
    return path;
}

} // namespace common
