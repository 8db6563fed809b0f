/*
 * Answers look-ups by reading a query's statement once per pair of key and result columns into a
 * map from key text to result, kept until refreshLookups clears it.
 */
#include "platform/sql/querylookupsource.h"

#include "platform/sql/sqlconnection.h"
#include "platform/sql/sqlquery.h"

namespace sql {

bool QueryLookupSource::isLookupOpen() const
{
    return m_query.connection().isConnected() && !m_query.sql().trimmed().isEmpty();
}

QVariant QueryLookupSource::lookupValue(const QString& keyField, const QVariant& key, const QString& resultField)
{
    if (key.isNull() || !isLookupOpen()) {
        return {};
    }
    // The cache key joins both column names, upper-cased, with a unit separator, so the same
    // columns written in another case share one map.
    const QString mapKey = keyField.toUpper() + QLatin1Char('\x1f') + resultField.toUpper();
    auto it = m_maps.find(mapKey);
    if (it == m_maps.end()) {
        QHash<QString, QVariant> map;
        // A query of its own, so that the named component's state is left alone.
        SqlQuery reader(m_query.connection());
        reader.setSql(m_query.sql());
        for (const QString& p : reader.paramNames()) {
            reader.setParam(p, m_query.param(p));
        }
        reader.open();
        const QSqlRecord rec = reader.record();
        const int k = rec.indexOf(keyField);
        const int r = rec.indexOf(resultField);
        // When either column is missing, an empty map is still cached, so every key finds null
        // until the next refresh; null keys are skipped and, for a repeated key, the first row
        // wins.
        if (k >= 0 && r >= 0) {
            for (; !reader.eof(); reader.next()) {
                const QVariant kv = reader.value(k);
                if (!kv.isNull()) {
                    const QString kt = lookupKeyText(kv);
                    if (!map.contains(kt)) {
                        map.insert(kt, reader.value(r));
                    }
                }
            }
        }
        it = m_maps.insert(mapKey, map);
    }
    return it->value(lookupKeyText(key));
}

} // namespace sql
