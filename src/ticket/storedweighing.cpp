/*
 * Reads one weighing by ticket number and turns its columns into the ticket's display strings.
 * weighingQuery builds a select of every weighing column plus each joined column that a ticket
 * field names, aliased through resultColumn. readWeighing runs that query once per call, and shown
 * formats each field's value according to its Shown form, using the format helpers above.
 */
#include "ticket/storedweighing.h"
#include "common/textutil.h"

#include "common/error.h"
#include "common/installation.h"
#include "data/firebirddatamodule.h"
#include "platform/sql/field.h"
#include "platform/sql/sqlquery.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cmath>

namespace ticket {

QString formatWeight(const QVariant& value, bool absolute)
{
    if (value.isNull()) {
        return {};
    }
    double v = value.toDouble();
    if (absolute) {
        v = std::fabs(v);
    }
    // A whole number prints without decimals: 1500.0 gives "1500".
    if (std::fabs(v - std::round(v)) < 1e-9) {
        return QString::number(static_cast<qint64>(std::llround(v)));
    }
    // Otherwise the value gets three decimals and trailing zeros are chopped: 12.5 becomes
    // "12.500" and then "12.5".
    QString text = QString::number(v, 'f', 3);
    while (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    return text;
}

QString formatDateTime(const QVariant& value)
{
    if (value.isNull()) {
        return {};
    }
    return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString formatPrice(const QVariant& value)
{
    if (value.isNull()) {
        return {};
    }
    // A configured price display format takes precedence; without one the price gets two decimals,
    // so 3.5 shows as "3.50".
    const QString format = common::appState().PriceDisplayFormat;
    if (!format.isEmpty()) {
        return sql::formatFloat(format, value.toDouble());
    }
    return QString::number(value.toDouble(), 'f', 2);
}

namespace {

// The name under which the weighing query returns a field's source column: a column of the weighing
// itself under its own name (the query selects them all), a joined one under an alias of its own.
QString resultColumn(const SourceColumn& source)
{
    // A source with alias c and column NAME comes back as C_NAME, while alias w keeps its bare
    // column name because w.* already selects it.
    return source.alias == QStringLiteral("w") ? source.column
                                               : source.alias.toUpper() + QLatin1Char('_') + source.column;
}

// The weighing query: every column of the weighing and the joined columns the ticket's fields read.
QString weighingQuery()
{
    QStringList columns{QStringLiteral("w.*")};
    for (const TicketField& field : ticketFields()) {
        if (field.source && field.source->alias != QStringLiteral("w")) {
            const QString column = field.source->alias + QLatin1Char('.') + field.source->column +
                                   QStringLiteral(" as ") + resultColumn(*field.source);
            // Several fields may read the same joined column; the string check makes sure it is
            // selected only once.
            if (!columns.contains(column)) {
                columns.append(column);
            }
        }
    }
    QString joins;
    for (const SourceTable& table : sourceTables()) {
        // Each source table is left-joined, so a weighing with no match in it is still found, and
        // its joined columns read as null.
        joins += QStringLiteral(" left join %1 %2 on %3").arg(table.table, table.alias, table.on);
    }
    return QStringLiteral("select %1 from TBLWEIGHTS w%2 where w.TICKETNUMBER = :ticket")
        .arg(columns.join(QStringLiteral(", ")), joins);
}

QString shown(Shown form, const QVariant& value)
{
    switch (form) {
    case Shown::Text:
        return value.toString();
    case Shown::Weight:
        return formatWeight(value);
    case Shown::AbsoluteWeight:
        return formatWeight(value, true);
    case Shown::DateTime:
        return formatDateTime(value);
    case Shown::Price:
        return formatPrice(value);
    case Shown::SaveType:
        return data::recordSaveTypeText(value);
    case Shown::SaveTypeMark:
        // A null or zero save type shows nothing; any other value shows its text.
        return value.isNull() || value.toInt() == 0 ? QString() : data::recordSaveTypeText(value);
    }
    return value.toString();
}

} // namespace

StoredWeighing readWeighing(data::TFirebirdDataModule& module, int ticketNumber)
{
    sql::SqlQuery q(module.DBConnection);
    static const QString query = weighingQuery(); // the fields are fixed: built once
    q.setSql(query);
    q.setParam(QStringLiteral("ticket"), ticketNumber);
    q.open();
    // Only the first row is read. No row means the ticket number is unknown, and the call throws.
    if (q.eof()) {
        throw common::Error(
            // Shown by the designer in its language; morvenda-cli writes it in English.
            QCoreApplication::translate("designer", "There is no weighing with the ticket number %1.")
                .arg(common::isolatedWhenRightToLeft(ticketNumber)));
    }
    StoredWeighing w;
    w.tblId = q.value(QStringLiteral("TBLID")).toInt();
    w.printDateTime = q.value(QStringLiteral("PRINTDATETIME")).toDateTime();
    for (const TicketField& field : ticketFields()) {
        QString* value = valueOf(w.values, field);
        // Fields with no source, or with no place in the ticket values, are left as they are.
        if (value && field.source) {
            *value = shown(field.shown, q.value(resultColumn(*field.source)));
        }
    }
    return w;
}

} // namespace ticket
