#pragma once
// Look-ups that read straight from a query's statement rather than from an in-memory table.
// The rows are read once when a dataset that looks up in it opens, and kept until the next open.

#include "platform/sql/field.h"

#include <QHash>

namespace sql {

class SqlQuery;

class QueryLookupSource : public LookupSource {
public:
    explicit QueryLookupSource(SqlQuery& query) : m_query(query) {}

    bool isLookupOpen() const override;
    QVariant lookupValue(const QString& keyField, const QVariant& key, const QString& resultField) override;
    void refreshLookups() override { m_maps.clear(); }

private:
    SqlQuery& m_query;
    QHash<QString, QHash<QString, QVariant>> m_maps; // "KEY\x1fRESULT" -> key text -> result
};

} // namespace sql
