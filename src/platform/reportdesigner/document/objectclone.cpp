/*
 * Deep-copies a report object tree and gives the copy names that do not clash with a report.
 * cloneObject rebuilds each object through its kind's factory under the same name, copies
 * properties and extra attributes and elements, then recurses into the children. makeNamesUnique
 * then walks the copy depth first, sharing one set of case-folded names already given out.
 */
#include "platform/reportdesigner/document/objectclone.h"

#include "platform/report/model/propertytable.h"
#include "platform/report/model/report.h"

#include <QRegularExpression>
#include <QSet>

namespace reportdesigner {

using namespace report;

namespace {

void rename(ReportObject& object, const Report& report, QSet<QString>& taken)
{
    const QString key = object.name().toCaseFolded();
    if (report.findObject(object.name()) || taken.contains(key)) {
        QString stem = object.name();
        static const QRegularExpression digits(QStringLiteral("\\d+$"));
        // Trailing digits are dropped and counting restarts at 1: "Memo3" taken tries "Memo1",
        // "Memo2" and so on; a name of only digits falls back to the kind's stem.
        stem.remove(digits);
        if (stem.isEmpty()) {
            stem = nameStem(object);
        }
        for (int n = 1;; ++n) {
            const QString candidate = stem + QString::number(n);
            if (!report.findObject(candidate) && !taken.contains(candidate.toCaseFolded())) {
                object.setName(candidate);
                break;
            }
        }
    }
    // Recorded whether kept or renamed, so later siblings and children in the copy avoid it.
    taken.insert(object.name().toCaseFolded());
    for (const auto& child : object.children()) {
        rename(*child, report, taken);
    }
}

} // namespace

std::unique_ptr<ReportObject> cloneObject(const ReportObject& source)
{
    std::unique_ptr<ReportObject> copy = kindInfo(source.kind()).create(source.name());
    copyProperties(source, *copy);
    copy->extraAttributes() = source.extraAttributes();
    copy->extraElements() = source.extraElements();
    for (const auto& child : source.children()) {
        copy->addChild(cloneObject(*child));
    }
    return copy;
}

void makeNamesUnique(ReportObject& object, const Report& report)
{
    // Names inside the detached object must stay unique among themselves while it is renamed: a
    // detached object has no report, so setName does not check them.
    QSet<QString> taken;
    rename(object, report, taken);
}

QString nameStem(const ReportObject& object)
{
    return nameStemOf(object);
}

} // namespace reportdesigner
