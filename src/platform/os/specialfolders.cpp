/*
 * Resolves platform folders from environment variables, with fallbacks under the home folder.
 * Trailing slashes are trimmed so that callers can append "/name" directly.
 */
#include "platform/os/specialfolders.h"

#include <QDir>

namespace os {

QString commonDocumentsFolder(bool create, const QString& stationFolder)
{
    QString path = qEnvironmentVariable("MORVENDA_COMMON_DOCUMENTS");
    if (path.isEmpty()) {
        path = stationFolder;
    }
    if (path.isEmpty()) {
        path = qEnvironmentVariable("XDG_DATA_HOME");
    }
    if (path.isEmpty()) {
        path = QDir::homePath() + QStringLiteral("/.local/share");
    }
    // The size check keeps a bare "/" as it is, while "/data//" becomes "/data".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    if (create) {
        QDir().mkpath(path);
    }
    return path;
}

QString userStateFolder()
{
    QString path = qEnvironmentVariable("XDG_STATE_HOME");
    // The base directory rules ignore a relative value.
    if (!QDir::isAbsolutePath(path)) {
        path = QDir::homePath() + QStringLiteral("/.local/state");
    }
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    return path;
}

} // namespace os
