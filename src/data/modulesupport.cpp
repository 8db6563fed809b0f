/*
 * Shared helpers for the module's concern files. They read the per-user filter from the
 * application state, map only ASCII letters between cases, run single statements or read one count
 * through a fresh query on the given connection, refuse closed datasets, and decode script bytes.
 * None of them keeps state of its own.
 */
#include "data/modulesupport.h"

#include "common/installation.h"
#include "platform/sql/clientdataset.h"
#include "platform/sql/databaseerror.h"
#include "platform/sql/sqlquery.h"

#include <QStringConverter>

namespace data {

bool userFilterOn()
{
    const common::AppState& state = common::appState();
    return state.UserFilterEnabled && state.UserFilterApplies;
}

QString userFilterLine(const char* prefix)
{
    return QLatin1String(prefix) + QString::number(common::appState().CurrentUserId) + QLatin1Char(' ');
}

QString lowerLatinLetters(QString text)
{
    for (QChar& c : text) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            // Adding 'a' - 'A' (32) maps only the 26 ASCII capitals, so 'Q' (81) becomes 'q'
            // (113); Arabic and other letters fall outside the range and stay unchanged.
            c = QChar(c.unicode() + ('a' - 'A'));
        }
    }
    return text;
}

QString upperLatinLetters(QString text)
{
    for (QChar& c : text) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
            c = QChar(c.unicode() - ('a' - 'A'));
        }
    }
    return text;
}

void runStatement(sql::SqlConnection& connection, const QString& statement)
{
    sql::SqlQuery query(connection);
    query.setSql(statement);
    query.execSql();
}

int countOf(sql::SqlConnection& connection, const QString& statement,
            const std::function<void(sql::SqlQuery&)>& bind)
{
    sql::SqlQuery query(connection);
    query.setSql(statement);
    if (bind) {
        bind(query);
    }
    query.open();
    // An empty result reads as 0, and a null first column also becomes 0 through toInt.
    return query.eof() ? 0 : query.value(0).toInt();
}

void requireOpen(const sql::ClientDataSet& ds)
{
    if (!ds.isActive()) {
        throw sql::DatabaseError(
            QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(ds.name()));
    }
}

QString decodeScript(const QByteArray& bytes)
{
    if (auto encoding = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*encoding);
        QString text = decoder(bytes);
        // A leading U+FEFF is dropped so that the first statement of the script does not begin
        // with it.
        if (text.startsWith(QChar(0xFEFF))) {
            text.remove(0, 1);
        }
        return text;
    }
    return QString::fromLocal8Bit(bytes);
}

} // namespace data
