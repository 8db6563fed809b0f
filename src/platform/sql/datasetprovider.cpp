/*
 * Turns one pending change of a client dataset into an INSERT, UPDATE or DELETE on the table of
 * the provider's statement, and runs it. Columns come from the dataset's data fields: InUpdate
 * picks those written, InWhere those that find the row, matched against its original values.
 * Statements are prepared once per distinct text in the caller's StatementCache and reused. Every
 * database failure is rethrown as a ChangesNotSaved error that carries the database's text.
 */
#include "platform/sql/datasetprovider.h"

#include "common/messages.h"
#include "platform/sql/clientdataset.h"
#include "platform/sql/databaseerror.h"
#include "platform/sql/sqlconnection.h"
#include "platform/sql/sqlquery.h"
#include "platform/sql/statement.h"

#include <QRegularExpression>

namespace sql {

// Doubles any embedded double quote and wraps the name in double quotes: a"b becomes "a""b".
QString quoteIdentifier(const QString& name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

DataSetProvider::StatementCache::StatementCache() = default;
DataSetProvider::StatementCache::~StatementCache() = default;

DataSetProvider::DataSetProvider(SqlQuery& query, QString name) : m_query(query), m_name(std::move(name)) {}

QString DataSetProvider::updateTableName() const
{
    if (!m_updateTable.isEmpty()) {
        return m_updateTable;
    }
    static const QRegularExpression from(QStringLiteral(R"(\bfrom\s+([A-Za-z_][A-Za-z0-9_$]*))"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Only the first FROM in the text counts: "select * from orders o" yields ORDERS.
    const auto m = from.match(m_query.sql());
    // An unquoted name stands for its upper-case form in the database.
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

void DataSetProvider::applyRow(StatementCache& session, ClientDataSet& dataSet, Operation op,
                               const std::vector<Cell>& values, const std::vector<Cell>* original)
{
    const QString table = updateTableName();
    if (table.isEmpty()) {
        throw DatabaseError(QStringLiteral("%1: Unable to resolve the table name of the statement").arg(m_name));
    }
    if (op == Operation::Delete && !m_deletesAllowed) {
        throw DatabaseError(QStringLiteral("%1: Record deletion not allowed").arg(m_name));
    }
    QString text;
    QVariantList binds;
    QStringList where;
    // Adds one WHERE condition for field f from its original value: NULL becomes IS NULL,
    // date-time and time values a window of one millisecond on each side, anything else an
    // equality with a bound parameter.
    auto addWhere = [&](const Field& f) {
        const Cell& c = (*original)[size_t(f.m_slot)];
        const QString col = quoteIdentifier(f.fieldName());
        if (c.isNull()) {
            where << col + QStringLiteral(" IS NULL");
        } else if (f.dataType() == FieldType::DateTime && c.tag() == Cell::Tag::DateTime) {
            // The database keeps tenths of milliseconds that the value as read has lost:
            // find the row by the millisecond around it.
            where << QStringLiteral("(%1 > ? AND %1 < ?)").arg(col);
            const QDateTime dt = Cell::unpackDateTime(c.rawInt());
            // A value read as 12:00:00.500 matches anything strictly between .499 and .501.
            binds << dt.addMSecs(-1) << dt.addMSecs(1);
        } else if (f.dataType() == FieldType::Time && c.tag() == Cell::Tag::Time) {
            where << QStringLiteral("(%1 > ? AND %1 < ?)").arg(col);
            const QTime t = QTime::fromMSecsSinceStartOfDay(int(c.rawInt()));
            binds << t.addMSecs(-1) << t.addMSecs(1);
        } else {
            where << col + QStringLiteral(" = ?");
            binds << c.toVariant();
        }
    };
    auto dataFields = [&dataSet]() {
        std::vector<const Field*> out;
        for (int i = 0; i < dataSet.fieldCount(); ++i) {
            const Field& f = dataSet.field(i);
            if (f.kind() == FieldKind::Data) {
                out.push_back(&f);
            }
        }
        return out;
    };

    switch (op) {
    case Operation::Insert: {
        QStringList cols;
        QStringList marks;
        for (const Field* f : dataFields()) {
            const Cell& c = values[size_t(f->m_slot)];
            // Null values and fields without InUpdate are left out of the insert; a row with none
            // of them gives DEFAULT VALUES.
            if (!(f->providerFlags() & InUpdate) || c.isNull()) {
                continue;
            }
            cols << quoteIdentifier(f->fieldName());
            marks << QStringLiteral("?");
            binds << c.toVariant();
        }
        text = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(table))
                              : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(quoteIdentifier(table), cols.join(QStringLiteral(", ")),
                                         marks.join(QStringLiteral(", ")));
        break;
    }
    case Operation::Update: {
        QStringList sets;
        for (const Field* f : dataFields()) {
            if (!(f->providerFlags() & InUpdate)) {
                continue;
            }
            const Cell& now = values[size_t(f->m_slot)];
            const Cell& was = (*original)[size_t(f->m_slot)];
            // Only columns whose value differs from the original are set; if none differ, no
            // statement runs and the method returns without error.
            if (now == was) {
                continue;
            }
            sets << quoteIdentifier(f->fieldName()) + QStringLiteral(" = ?");
            binds << now.toVariant();
        }
        if (sets.isEmpty()) {
            return; // nothing changed
        }
        for (const Field* f : dataFields()) {
            // Blob fields never go into WHERE, even when flagged InWhere.
            if ((f->providerFlags() & InWhere) && !f->isBlob()) {
                addWhere(*f);
            }
        }
        text = QStringLiteral("UPDATE %1 SET %2").arg(quoteIdentifier(table), sets.join(QStringLiteral(", ")));
        // With no InWhere field the statement has no WHERE clause, and the one-row check below
        // fails unless exactly one row was affected.
        if (!where.isEmpty()) {
            text += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
        }
        break;
    }
    case Operation::Delete:
        for (const Field* f : dataFields()) {
            if ((f->providerFlags() & InWhere) && !f->isBlob()) {
                addWhere(*f);
            }
        }
        text = QStringLiteral("DELETE FROM %1").arg(quoteIdentifier(table));
        if (!where.isEmpty()) {
            text += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
        }
        break;
    }

    // Prepared statements are keyed by their full text, so changes that set the same columns share
    // one; an entry that is no longer valid is prepared again.
    auto it = session.prepared.find(text);
    if (it == session.prepared.end() || !it->second->isValid()) {
        try {
            // A failed preparation keeps only the database's own text under the ChangesNotSaved
            // message.
            it = session.prepared.insert_or_assign(text, std::make_unique<Statement>(m_query.connection(), text)).first;
        } catch (const DatabaseError& e) {
            throw DatabaseError(common::message(common::Msg::ChangesNotSaved), e.databaseText());
        }
    }
    qint64 affected = 0;
    try {
        // An insert either stores its row or fails; only updates and deletes must find theirs.
        affected = it->second->execute(binds, op != Operation::Insert);
    } catch (const DatabaseError& e) {
        throw DatabaseError(common::message(common::Msg::ChangesNotSaved), e.databaseText());
    }
    // An update or delete that hits no row, as when its original values no longer match, or more
    // than one row is reported as RecordChanged.
    if (op != Operation::Insert && affected != 1) {
        throw DatabaseError(common::message(common::Msg::ChangesNotSaved), common::message(common::Msg::RecordChanged));
    }
}

} // namespace sql
