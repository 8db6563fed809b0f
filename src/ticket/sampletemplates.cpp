/*
 * Writes the built-in roll template into a folder as roll-80mm.tkt unless a file of that name is
 * already there, and returns the paths it wrote.
 */
#include "ticket/sampletemplates.h"

#include "common/error.h"
#include "common/folders.h"
#include "ticket/ticketforms.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <utility>

namespace ticket {

QStringList writeSampleTemplates(const QString& folder)
{
    QStringList written;
    const std::pair<QString, QByteArray> samples[] = {{QStringLiteral("roll-80mm.tkt"), builtinRollTemplate()}};
    for (const auto& [fileName, data] : samples) {
        const QString path = common::joinPath(folder, fileName);
        if (QFileInfo::exists(path)) {
            continue;
        }
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // or short write leaves no partial template behind.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
            throw common::Error(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
        }
        common::shareWithGroup(path);
        written.append(path);
    }
    return written;
}

} // namespace ticket
