#include "ticket/sampletemplates.h"

#include "common/error.h"
#include "common/folders.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace ticket {

std::vector<SampleTemplate> sampleTemplates()
{
    std::vector<SampleTemplate> samples;
    for (const QString& name : {QStringLiteral("roll-80mm.tkt")}) {
        QFile file(QStringLiteral(":/ticket/") + name);
        if (!file.open(QIODevice::ReadOnly)) {
            throw common::Error(QStringLiteral("The sample template %1 is missing from the program.").arg(name));
        }
        samples.push_back({name, file.readAll()});
    }
    return samples;
}

QStringList writeSampleTemplates(const QString& folder)
{
    QStringList written;
    for (const SampleTemplate& sample : sampleTemplates()) {
        const QString path = common::joinPath(folder, sample.fileName);
        if (QFileInfo::exists(path)) {
            continue;
        }
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(sample.data) != sample.data.size() || !file.commit()) {
            throw common::Error(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
        }
        common::shareWithGroup(path);
        written.append(path);
    }
    return written;
}

} // namespace ticket
