#pragma once
// Reads the rows of a query for an in-memory table and applies the table's pending changes to
// the table named in the query's statement: one statement per changed row, updates and deletes
// finding their row by the original values of the non-blob fields (optimistic matching).

#include "platform/sql/cell.h"

#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

namespace sql {

class ClientDataSet;
class SqlQuery;
class Statement;

class DataSetProvider {
public:
    explicit DataSetProvider(SqlQuery& query, QString name = {});

    const QString& name() const { return m_name; }
    SqlQuery& query() const { return m_query; }
    // The table that changes go to; taken from the statement's "from" when empty.
    void setUpdateTableName(const QString& table) { m_updateTable = table; }
    QString updateTableName() const;
    void setDeletesAllowed(bool allowed) { m_deletesAllowed = allowed; }
    bool deletesAllowed() const { return m_deletesAllowed; }

private:
    friend class ClientDataSet;

    // Prepared statements of one apply, by statement text, so that rows of the same shape share one.
    struct StatementCache {
        StatementCache();
        ~StatementCache();
        std::unordered_map<QString, std::unique_ptr<Statement>> prepared;
    };
    enum class Operation { Insert, Update, Delete };
    // Applies one row; throws DatabaseError with the database's reason.
    void applyRow(StatementCache& session, ClientDataSet& dataSet, Operation op, const std::vector<Cell>& values,
                  const std::vector<Cell>* original);

    SqlQuery& m_query;
    QString m_name;
    QString m_updateTable;
    bool m_deletesAllowed = true;
};

// Encloses an identifier from our own catalogue or the database's metadata in double quotes.
QString quoteIdentifier(const QString& name);

} // namespace sql
