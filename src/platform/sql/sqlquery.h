#pragma once
// A statement on a connection with named parameters (":name" in the text). One object per
// statement: set the text, set the parameters, then open (rows) or execute (no rows).

#include <QMap>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <memory>

namespace sql {

class SqlConnection;
class Statement;

class SqlQuery {
public:
    explicit SqlQuery(SqlConnection& connection);
    ~SqlQuery();
    SqlQuery(const SqlQuery&) = delete;
    SqlQuery& operator=(const SqlQuery&) = delete;

    void setSql(const QString& text);
    const QString& sql() const { return m_sql; }

    // Parameter names are matched without regard to case and without the colon.
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;
    // The parameter names of the statement text, in order of first appearance.
    QStringList paramNames() const;

    // Runs a statement that returns rows and stands on the first one.
    void open();
    // Runs a statement that returns no rows; returns the rows affected (-1 when unknown).
    int execSql();
    void close();
    bool isActive() const { return m_active; }

    bool eof() const { return !m_onRow; }
    bool isEmpty() const { return m_active && m_rowIndex == 0 && !m_onRow; }
    void next();

    QVariant value(const QString& fieldName) const;
    QVariant value(int index) const;
    int fieldCount() const;
    QString fieldName(int index) const;
    QSqlRecord record() const;

    SqlConnection& connection() const { return m_connection; }

private:
    void run(bool expectRows);

    SqlConnection& m_connection;
    QString m_sql;
    QMap<QString, QVariant> m_params; // upper-case name -> value
    std::unique_ptr<Statement> m_statement;
    bool m_active = false;
    bool m_onRow = false;
    qint64 m_rowIndex = 0;
    qint64 m_affected = -1;
};

// Closes a query on every way out of a scope. For the queries that outlive one statement (the
// module's named queries, a provider's source): an open one would keep the connection from closing.
class QueryCloser {
public:
    explicit QueryCloser(SqlQuery& query) : m_query(query) {}
    ~QueryCloser() { m_query.close(); }
    QueryCloser(const QueryCloser&) = delete;
    QueryCloser& operator=(const QueryCloser&) = delete;

private:
    SqlQuery& m_query;
};

} // namespace sql
