#include "ticket/checkdata.h"

#include "data/firebirddatamodule.h"
#include "platform/sql/sqlquery.h"

#include <QSet>


namespace ticket {

namespace {

QString key(const QString& table, const QString& column)
{
    return table + QLatin1Char('.') + column;
}

// The declared character width of every text column of the user tables, by TABLE.COLUMN.
QHash<QString, int> declaredWidths(data::TFirebirdDataModule& module)
{
    sql::SqlQuery q(module.DBConnection);
    q.setSql(QStringLiteral("select trim(rf.RDB$RELATION_NAME) as TNAME, trim(rf.RDB$FIELD_NAME) as CNAME, "
                            "f.RDB$CHARACTER_LENGTH as CLEN from RDB$RELATION_FIELDS rf "
                            "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                            "where coalesce(rf.RDB$SYSTEM_FLAG, 0) = 0 and f.RDB$CHARACTER_LENGTH is not null"));
    QHash<QString, int> widths;
    for (q.open(); !q.eof(); q.next()) {
        widths.insert(key(q.value(QStringLiteral("TNAME")).toString(), q.value(QStringLiteral("CNAME")).toString()),
                      q.value(QStringLiteral("CLEN")).toInt());
    }
    return widths;
}

} // namespace

QString arabicText(int length)
{
    static const QString words = QStringLiteral("شركة الخليج العربي للنقل والتجارة والمقاولات العامة المحدودة ");
    QString text;
    text.reserve(length);
    while (text.size() < length) {
        text += words;
    }
    text.truncate(length);
    // A value never ends in a blank: the last character prints.
    if (!text.isEmpty() && text.back() == QLatin1Char(' ')) {
        text.back() = QChar(0x0645);
    }
    return text;
}

std::vector<TextColumn> ticketTextColumns()
{
    // The fields without a widest value of their own are those the check measures.
    std::vector<TextColumn> columns;
    for (const TicketField& field : ticketFields()) {
        if (field.widest.isEmpty() && field.source) {
            columns.push_back({field.name, sourceTableName(field.source->alias), field.source->column});
        }
    }
    return columns;
}

FieldLengths storedFieldLengths(data::TFirebirdDataModule& module, LengthSource source)
{
    const QHash<QString, int> widths = declaredWidths(module);
    const std::vector<TextColumn> columns = ticketTextColumns();

    FieldLengths lengths;
    QHash<QString, int> measured;
    for (const auto& [field, table, column] : columns) {
        const auto width = widths.constFind(key(table, column));
        if (width == widths.cend()) {
            continue; // the catalogue does not list it: never put an unknown name into a statement
        }
        int length = *width;
        if (source == LengthSource::Longest) {
            auto known = measured.constFind(key(table, column));
            if (known == measured.cend()) {
                sql::SqlQuery q(module.DBConnection);
                // Both names were just found in the catalogue, which holds them in upper case.
                q.setSql(QStringLiteral("select max(char_length(%1)) as LONGEST from %2").arg(column, table));
                q.open();
                known = measured.insert(key(table, column), q.eof() ? 0 : q.value(QStringLiteral("LONGEST")).toInt());
            }
            length = *known;
        }
        lengths.insert(field, length);
    }
    return lengths;
}

TicketValues widestValues(const FieldLengths& lengths)
{
    // Longer than every field of the ticket record, which cuts each value to its own width.
    constexpr int kUnbounded = 4096;
    TicketValues v;
    for (const TicketField& field : ticketFields()) {
        if (QString* value = valueOf(v, field)) {
            *value = field.widest.isEmpty() ? arabicText(lengths.value(field.name, kUnbounded)) : field.widest;
        }
    }
    return v;
}

} // namespace ticket
