// The weighing report queries: the daily report with its filters, the summary per product and
// customer, the pending weighings and the day notes. Each rebuilds the statement of a report
// dataset's source query and opens the dataset.

#include "data/firebirddatamodule.h"

#include "data/modulesupport.h"

#include "common/error.h"
#include "common/installation.h"
#include "common/messagedialog.h"
#include "common/messages.h"
#include "platform/sql/clientdataset.h"
#include "platform/sql/databaseerror.h"
#include "platform/sql/field.h"
#include "platform/sql/sqlquery.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

namespace data {

using common::Msg;
using sql::ClientDataSet;

namespace {

// Both bounds are inclusive. wdtAny, and any value outside the named enumerators, leaves the
// switch and gets the condition that matches either date. Every variant begins with "where", so
// callers add further conditions starting with " and ".
QString periodCondition(TFirebirdDataModule::TWeightDateType dateType)
{
    switch (dateType) {
    case TFirebirdDataModule::wdtFirstDate:
        return QStringLiteral("where FirstWeightDateTime >= :sdt and FirstWeightDateTime <= :edt ");
    case TFirebirdDataModule::wdtSecondDate:
        return QStringLiteral("where SecondWeightDateTime >= :sdt and SecondWeightDateTime <= :edt ");
    case TFirebirdDataModule::wdtAny:
        break;
    }
    return QStringLiteral("where ((SecondWeightDateTime >= :sdt and SecondWeightDateTime <= :edt) or "
                          "(FirstWeightDateTime >= :sdt and FirstWeightDateTime <= :edt))");
}

// The ordering wish reaches the statement only as columns of the source table, each with an
// optional direction, in the spelling the database stores them.
QString checkedOrdering(sql::SqlConnection& connection, const QString& table, const QString& orderby)
{
    // All column names of the table are loaded first. Each comma-separated piece must then name
    // one of them, optionally followed by ASC or DESC. For example, "netweight desc, prdid"
    // becomes "NETWEIGHT DESC, PRDID". An empty piece, such as one left by a trailing comma,
    // throws InvalidOrdering, and the message quotes the whole ordering text.
    sql::SqlQuery query(connection);
    query.setSql(QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :tb"));
    query.setParam(QStringLiteral("tb"), table.toUpper());
    query.open();
    QSet<QString> columns;
    for (; !query.eof(); query.next()) {
        columns.insert(query.value(0).toString());
    }
    static const QRegularExpression item(QStringLiteral("^\\s*([A-Za-z][A-Za-z0-9_$]*)(?:\\s+(ASC|DESC))?\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList parts;
    for (const QString& piece : orderby.split(QLatin1Char(','))) {
        const auto m = item.match(piece);
        if (!m.hasMatch() || !columns.contains(m.captured(1).toUpper())) {
            throw sql::DatabaseError(common::message(Msg::InvalidOrdering).arg(orderby));
        }
        QString part = m.captured(1).toUpper();
        if (!m.captured(2).isEmpty()) {
            part += QLatin1Char(' ') + m.captured(2).toUpper();
        }
        parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

void setDisplayFormat(ClientDataSet& ds, const QString& name, const QString& format)
{
    sql::Field* f = ds.findField(name);
    if (!f) {
        // A column of "select *": declared now so that it keeps the format when it is bound on open.
        f = &ds.addDataField(name, sql::FieldType::Unknown);
    }
    f->setDisplayFormat(format);
}

} // namespace

sql::ClientDataSet* TFirebirdDataModule::GetDailWeightsReportDataSet(
    bool IsEditable, bool useArchive, TWeightRecordSaveType recordSaveType, TWeightDateType dateType,
    TWeightCompleteType weightCompleteType, const QString& orderby, const QDateTime& frmDate, const QDateTime& toDate,
    int procductID, int companyId, int driverId, int truckId, int warehouseId, int TicketNumber, int usrid, int pcID,
    const QList<int>& cfIDs)
{
    // Both report datasets are closed, whichever one is chosen. The editable report always reads
    // tblWeightsCopy, and useArchive affects only the read-only report.
    ClientDataSet& editable = clientDataSet(QStringLiteral("cdsDailyReport"));
    ClientDataSet& readOnly = clientDataSet(QStringLiteral("cdsDailyReportReadOnly"));
    editable.close();
    readOnly.close();

    ClientDataSet& report = IsEditable ? editable : readOnly;
    sql::SqlQuery& source =
        query(IsEditable ? QStringLiteral("qrDailyReport") : QStringLiteral("qrDailyReportReadOnly"));
    source.close();
    // The old statement is cleared before the new one is assembled line by line.
    source.setSql(QString());

    const QString table = IsEditable ? QStringLiteral("tblWeightsCopy")
                                     : (useArchive ? QStringLiteral("tblArchWeights") : QStringLiteral("tblWeights"));
    QStringList lines;
    lines << QStringLiteral("Select  * ");
    lines << QStringLiteral("from ") + table + QLatin1Char(' ');
    lines << periodCondition(dateType);

    const common::AppState& state = common::appState();
    if (userFilterOn()) {
        lines << QStringLiteral(" and USRID = ") + QString::number(state.CurrentUserId);
    }
    // Auto, manual and edited records are selected by RecordSaveType values 0, 1 and 2. wrstAll
    // adds no condition.
    switch (recordSaveType) {
    case wrstAuto:
        lines << QStringLiteral(" and RecordSaveType = 0 ");
        break;
    case wrstManual:
        lines << QStringLiteral(" and RecordSaveType = 1 ");
        break;
    case wrstEdited:
        lines << QStringLiteral(" and RecordSaveType = 2");
        break;
    case wrstAll:
        break;
    }
    // An id below 0 means no filter on that column, while 0 is a real filter. For example,
    // procductID 5 adds " and Prdid = 5 ".
    auto idLine = [&lines](const char* piece, int id) {
        if (id >= 0) {
            lines << QString::fromLatin1(piece) + QString::number(id) + QLatin1Char(' ');
        }
    };
    idLine(" and Prdid = ", procductID);
    idLine(" and CmpId = ", companyId);
    idLine(" and TrkId = ", truckId);
    idLine(" and whsid = ", warehouseId);
    idLine(" and drvid = ", driverId);
    idLine(" and TicketNumber = ", TicketNumber);
    switch (weightCompleteType) {
    case wctComplete:
        lines << QStringLiteral(" and NetWeight IS NOT NULL ");
        break;
    case wctUnCompletet:
        lines << QStringLiteral(" and NetWeight IS NULL ");
        break;
    case wctUndefined:
        break;
    }
    idLine(" and UsrId = ", usrid);
    idLine(" and pcID = ", pcID);
    // Entry n filters column cf(n+1)ID. Negative entries are skipped, and entries beyond the
    // sixteenth are ignored. For example, {-1, 4} adds only " and cf2ID = 4 ".
    for (int n = 0; n < 16 && n < cfIDs.size(); ++n) {
        if (cfIDs[n] >= 0) {
            lines << QStringLiteral(" and cf%1ID = ").arg(n + 1) + QString::number(cfIDs[n]) + QLatin1Char(' ');
        }
    }
    // TicketNumber is always the last sort key, so rows that tie on the requested columns still
    // come out in ticket order.
    if (orderby.isEmpty()) {
        lines << QStringLiteral("order by TicketNumber ");
    } else {
        lines << QStringLiteral("order by ") + checkedOrdering(DBConnection, table, orderby) +
                     QStringLiteral(", TicketNumber ");
    }

    source.setSql(lines.join(QLatin1Char('\n')));
    // The period parameters are bound after setSql, because the statement that uses them has only
    // just been set.
    source.setParam(QStringLiteral("sdt"), frmDate);
    source.setParam(QStringLiteral("edt"), toDate);

    // The price format is applied only when ReportPriceFormatGate is non-empty. Otherwise each
    // price column gets an empty format. The sum column is named sumPrice in one dataset and
    // sumprice in the other.
    const QString format = state.ReportPriceFormatGate.isEmpty() ? QString() : state.PriceDisplayFormat;
    for (const QString& name :
         {QStringLiteral("PRICE"), QStringLiteral("PRODUCTUNITPRICE"), QStringLiteral("PRODUCTTOTALPRICE"),
          IsEditable ? QStringLiteral("sumPrice") : QStringLiteral("sumprice"),
          QStringLiteral("SumProductTotalPrice")}) {
        setDisplayFormat(report, name, format);
    }
    // The display formats are set before open, so the fields declared by setDisplayFormat keep
    // them once the columns are bound.
    report.open();
    return &report;
}

void TFirebirdDataModule::searchSummaryReport(const QDateTime& fromDateTime, const QDateTime& toDateTime,
                                              TWeightDateType dateType)
{
    reportFailure(FailureReport::cause(), [&] {
        ClientDataSet& summary = clientDataSet(QStringLiteral("cdsSummaryReport"));
        sql::SqlQuery& source = query(QStringLiteral("qrSummaryReport"));
        summary.close();
        source.close();
        // One row is produced per product and company pair, carrying the sum of absolute net
        // weights (with null counted as 0) and the number of weighings. Only tblWeights is read,
        // and no user filter is applied.
        source.setSql(
            QStringLiteral("Select prdID, cmpID, Sum(ABS(COALESCE(NetWeight, 0))), Count(1) from tblWeights \n") +
            periodCondition(dateType) + QStringLiteral("\n group by prdID, cmpID order by prdID, cmpID "));
        source.setParam(QStringLiteral("sdt"), fromDateTime);
        source.setParam(QStringLiteral("edt"), toDateTime);
        summary.open();
    });
}

void TFirebirdDataModule::UpdateCarsHasUncompleteWeights()
{
    ClientDataSet& pending = clientDataSet(QStringLiteral("cdsCarHasUncompleteWeights"));
    pending.close();
    query(QStringLiteral("qrCarHasUncompleteWeights")).close();
    // The pending list is reopened first, and then the hour filter is applied or cleared on the
    // rows in memory. With a limit of 12, only rows whose HourDiff is below 12 stay visible.
    pending.open();
    const common::AppState& state = common::appState();
    if (state.PendingHoursFilterOn) {
        pending.setFilter(QStringLiteral("HourDiff < ") + QString::number(state.PendingHoursLimit));
        pending.setFiltered(true);
    } else {
        pending.setFilter(QString());
        pending.setFiltered(false);
    }
}

void TFirebirdDataModule::FilterDayNotes(bool showAll)
{
    sql::SqlQuery& source = query(QStringLiteral("qrDayNotes"));
    QString statement = QStringLiteral("Select * from DayNotes ");
    if (!showAll) {
        // When showAll is false, only notes whose DayNotesID is below 0 are selected.
        statement += QStringLiteral("\nwhere DayNotesID < 0 ");
    }
    statement += QStringLiteral("\norder by NoteDate");
    source.close();
    source.setSql(statement);
    ClientDataSet& notes = clientDataSet(QStringLiteral("cdsDayNotes"));
    notes.close();
    notes.open();
}

void TFirebirdDataModule::FilterDayNotes(const QDateTime& aDate)
{
    sql::SqlQuery& source = query(QStringLiteral("qrDayNotes"));
    source.close();
    // The comparison is an equality, so only notes whose NoteDate is exactly midnight of that day
    // match.
    source.setSql(QStringLiteral("Select * from DayNotes where NoteDate = :NoteDate \norder by NoteDate"));
    // The day itself, at midnight, bound as a time stamp rather than as text in a date format.
    source.setParam(QStringLiteral("NoteDate"), QDateTime(aDate.date(), QTime(0, 0)));
    ClientDataSet& notes = clientDataSet(QStringLiteral("cdsDayNotes"));
    notes.close();
    notes.open();
}

} // namespace data
