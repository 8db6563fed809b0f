/*
 * Keeps connection parameters as "Name=Value" texts and finds each one by the text before its
 * first '=', compared without regard to case. value, setValue and contains all go through that
 * linear search.
 */
#include "platform/sql/connectionparams.h"

namespace sql {

qsizetype ConnectionParams::indexOf(const QString& name) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const qsizetype eq = m_items[i].indexOf(QLatin1Char('='));
        if (QStringView(m_items[i]).left(eq).compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

QString ConnectionParams::value(const QString& name) const
{
    const qsizetype i = indexOf(name);
    if (i < 0) {
        return {};
    }
    return m_items[i].mid(m_items[i].indexOf(QLatin1Char('=')) + 1);
}

void ConnectionParams::setValue(const QString& name, const QString& value)
{
    const qsizetype i = indexOf(name);
    if (i < 0) {
        m_items.append(name + QLatin1Char('=') + value);
    } else {
        // An existing entry keeps its stored spelling of the name: setting "user" over "User=a"
        // gives "User=b".
        const QString stored = m_items[i].left(m_items[i].indexOf(QLatin1Char('=')));
        m_items[i] = stored + QLatin1Char('=') + value;
    }
}

bool ConnectionParams::contains(const QString& name) const
{
    return indexOf(name) >= 0;
}

} // namespace sql
