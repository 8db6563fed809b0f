#include "common/textutil.h"

#include <QUuid>

namespace common {

bool IsAllSpaces(const QString& text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char(' ')) {
            return false;
        }
    }
    return true;
}

QString NewGuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace common
