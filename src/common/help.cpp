#include "common/help.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace common {

QString helpFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/doc/morvenda"));
}

QString defaultHelpFile()
{
    return QStringLiteral("manual.html");
}

QUrl helpUrl(const QString& helpFile, int helpContext)
{
    // Two letters at least, so that a drive-like "C:" never passes for a scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    QUrl url;
    if (scheme.match(helpFile).hasMatch()) {
        url = QUrl(helpFile);
    } else {
        const QString file = helpFile.isEmpty() ? defaultHelpFile() : helpFile;
        url = QUrl::fromLocalFile(QDir::isAbsolutePath(file) ? QDir::cleanPath(file)
                                                             : QDir::cleanPath(helpFolder() + QLatin1Char('/') + file));
    }
    if (helpContext != 0) {
        url.setFragment(QStringLiteral("context-%1").arg(helpContext));
    }
    return url;
}

} // namespace common
