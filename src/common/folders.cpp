#include "common/folders.h"

#include "common/error.h"
#include "common/installation.h"
#include "platform/os/specialfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace common {

namespace {
constexpr int kMaxPath = 260;

void createOneLevel(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        QDir().mkdir(path); // a failure shows later, when the path is used
    }
}
} // namespace

QString GetRegistryKeyPath()
{
    return QStringLiteral("\\Software\\Dalvoren\\Kestrova");
}

QString GetSpecialFolderPath(int csidl, bool create)
{
    QString path;
    switch (csidl) {
    case CSIDL_COMMON_DOCUMENTS:
        path = os::commonDocumentsFolder(create);
        break;
    case CSIDL_PERSONAL:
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
    if (folder.contains(QChar(0)) || name.contains(QChar(0))) {
        throw Error(QStringLiteral("Illegal characters in path."));
    }
    if (folder.isEmpty()) {
        return name;
    }
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString withTrailingSeparator(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString GetSharedDocumentsFolder()
{
    QString path = GetSpecialFolderPath(CSIDL_COMMON_DOCUMENTS, true);
    path = joinPath(path, QStringLiteral("Dalvoren"));
    createOneLevel(path);
    path = joinPath(path, QStringLiteral("Kestrova"));
    createOneLevel(path);
    path = withTrailingSeparator(path);

    const QString folder = installationSettings().databaseFolder;
    if (UseDatabaseFolderAsShared && !folder.isEmpty()) {
        createOneLevel(folder);
        return withTrailingSeparator(folder);
    }
    return path;
}

QString GetTicketTemplatesFolder()
{
    const QString path = GetSharedDocumentsFolder() + QStringLiteral("ticket_templates/");
    const QString full = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo(full).isDir()) {
        if (!QDir().mkpath(full)) {
            throw Error(QStringLiteral("Could not create the folder \"%1\".").arg(full));
        }
    }
    return path;
}

} // namespace common
