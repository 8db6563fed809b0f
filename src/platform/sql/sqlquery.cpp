/*
 * Runs SQL text with named parameters on a SqlConnection. It rewrites the names to positional
 * marks, gathers the values in mark order and hands both to a Statement. open() stands on the
 * first row and next() walks on, while execSql() runs, takes the count and drops the statement at
 * once. Each run, and setSql(), first closes any statement before, so a query holds at most one
 * Statement.
 */
#include "platform/sql/sqlquery.h"

#include "platform/sql/databaseerror.h"
#include "platform/sql/sqlconnection.h"
#include "platform/sql/sqltext.h"
#include "platform/sql/statement.h"

namespace sql {

namespace {

// Names of ":name" parameters outside quoted texts and comments, each once.
QStringList scanParams(const QString& text)
{
    // A name used twice keeps only its first spelling, since values are keyed in upper case
    // anyway.
    QStringList all;
    positionalSql(text, &all);
    QStringList names;
    for (const QString& name : all) {
        if (!names.contains(name, Qt::CaseInsensitive)) {
            names.append(name);
        }
    }
    return names;
}

} // namespace

SqlQuery::SqlQuery(SqlConnection& connection) : m_connection(connection) {}

SqlQuery::~SqlQuery() = default;

void SqlQuery::setSql(const QString& text)
{
    close();
    m_sql = text;
}

void SqlQuery::setParam(const QString& name, const QVariant& value)
{
    // Only one leading colon is dropped, so ":Id" and "ID" land on the same key "ID".
    QString key = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
    m_params.insert(key.toUpper(), value);
}

QVariant SqlQuery::param(const QString& name) const
{
    return m_params.value(name.toUpper());
}

QStringList SqlQuery::paramNames() const
{
    return scanParams(m_sql);
}

void SqlQuery::run(bool expectRows)
{
    close();
    if (!m_connection.isConnected()) {
        throw DatabaseError(QStringLiteral("The database connection is not open."));
    }
    QStringList names;
    // A name repeated in the text gives one mark per use, so its value is sent once for each; a
    // missing value throws before anything is prepared.
    const QString text = positionalSql(m_sql, &names);
    QVariantList values;
    values.reserve(names.size());
    for (const QString& name : names) {
        const auto it = m_params.constFind(name.toUpper());
        if (it == m_params.constEnd()) {
            throw DatabaseError(QStringLiteral("No value was given for the parameter \"%1\".").arg(name));
        }
        values << *it;
    }
    m_statement = std::make_unique<Statement>(m_connection, text);
    if (expectRows) {
        m_statement->open(values);
        m_active = true;
        m_rowIndex = 0;
        // The first fetch stands the query on row one; with no rows m_onRow stays false at index
        // 0, which isEmpty() reads.
        m_onRow = m_statement->fetch();
    } else {
        m_affected = m_statement->execute(values);
    }
}

void SqlQuery::open()
{
    run(true);
}

int SqlQuery::execSql()
{
    run(false);
    // Only data statements have a row count.
    static const QStringList counted = {QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
                                        QStringLiteral("MERGE")};
    // Any other first word gives -1, whatever the statement counted; blanks and comments before
    // the keyword are skipped.
    const int affected = counted.contains(firstKeyword(m_sql)) ? int(m_affected) : -1;
    m_statement.reset();
    return affected;
}

void SqlQuery::close()
{
    // Releasing the statement ends its own transaction; a query object that lives on (the named
    // queries of the module) must not keep the connection from closing.
    m_statement.reset();
    m_active = false;
    m_onRow = false;
    m_rowIndex = 0;
}

void SqlQuery::next()
{
    if (!m_onRow) {
        return;
    }
    ++m_rowIndex;
    m_onRow = m_statement->fetch();
}

QVariant SqlQuery::value(const QString& fieldName) const
{
    const int index = record().indexOf(fieldName);
    if (index < 0) {
        throw DatabaseError(QStringLiteral("Field \"%1\" not found.").arg(fieldName));
    }
    return value(index);
}

QVariant SqlQuery::value(int index) const
{
    if (!m_onRow) {
        throw DatabaseError(QStringLiteral("The query stands on no row."));
    }
    // An index outside the columns yields a null variant, unlike an unknown field name, which
    // throws.
    if (index < 0 || index >= m_statement->columnCount()) {
        return {};
    }
    return m_statement->value(index);
}

int SqlQuery::fieldCount() const
{
    return record().count();
}

QString SqlQuery::fieldName(int index) const
{
    return record().fieldName(index);
}

QSqlRecord SqlQuery::record() const
{
    // After close() or execSql() there is no statement, so the record, and with it fieldCount(),
    // is empty.
    return m_statement ? m_statement->record() : QSqlRecord();
}

} // namespace sql
