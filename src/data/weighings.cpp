// Weighings and ticket numbering: issuing and stepping through ticket numbers, the weighing
// dataset, copies, deletion and its log, printed tickets, archiving and emptying the weighings,
// and the per-truck values that weighing keeps up to date.

#include "data/firebirddatamodule.h"

#include "data/modulesupport.h"

#include "common/error.h"
#include "common/installation.h"
#include "common/messagedialog.h"
#include "common/messages.h"
#include "platform/sql/clientdataset.h"
#include "platform/sql/databaseerror.h"
#include "platform/sql/sqlquery.h"
#include "platform/sql/statement.h"
#include "platform/sql/transaction.h"

#include <QDateTime>

namespace data {

namespace {

// The columns a copy of a weighing takes, in this order on both sides of the copy.
const QString kCopyColumns = QStringLiteral(
    "tblId, TicketNumber, WeightDateTime, FirstWeight, FirstWeightDateTime, SecondWeight, SecondWeightDateTime, "
    "NetWeight, Unit, Price, CargoCount, ProductUnitPrice, ProductTotalPrice, FirstWeightRecorded, "
    "SecondWeightRecorded, OneTimeOnly, RecordSaveType, TrkId, drvid, Cmpid, Prdid, whsid, UsrId, PCId, Notes, "
    "PCId_First, PCId_Second, UsrId_First, UsrId_Second");

// The weighing columns an archive row keeps, after its own key and year.
const QString kArchiveColumns = QStringLiteral(
    "tblId, TicketNumber,RFID, WeightDateTime, FirstWeight, FirstWeightDateTime, SecondWeight, "
    "SecondWeightDateTime, NetWeight, Unit, Price, CargoCount, ProductUnitPrice, ProductTotalPrice, "
    "FirstWeightRecorded, SecondWeightRecorded, OneTimeOnly, RecordSaveType, TrkId, drvid, Cmpid, Prdid, whsid, "
    "UsrId, PCId, cf1ID, cf2ID, cf3ID, cf4ID, cf5ID,  cf6ID, cf7ID, cf8ID, cf9ID, cf10ID, cf11ID, cf12ID, cf13ID, "
    "cf14ID, cf15ID, cf16ID, Notes, PCId_First, PCId_Second, UsrId_First, UsrId_Second, WeightDiscount, "
    "WeightDiscountType, PosWeightInTwoSteps, TruckNotes, mdcID, NetWeightBeforeDiscount, PrintDateTime ");

// The ticket number of the statement's first row, or fallback when there is none.
int firstTicketNumber(sql::SqlConnection& connection, const QString& statement, const QVariant& bound, int fallback)
{
    sql::SqlQuery query(connection);
    query.setSql(statement);
    if (bound.isValid()) {
        query.setParam(QStringLiteral("TicketNumber"), bound);
    }
    query.open();
    return query.eof() ? fallback : query.value(QStringLiteral("TICKETNUMBER")).toInt();
}

} // namespace

// --- ticket numbers ---

double TFirebirdDataModule::GetNewWeightTicketNumber()
{
    sql::SqlQuery query(DBConnection);
    query.setSql(QStringLiteral("Select Max(TicketNumber) as MX from tblWeights"));
    query.open();
    const QString mx = query.value(QStringLiteral("MX")).toString();
    return mx.isEmpty() ? 1.0 : double(mx.toLongLong()) + 1.0;
}

int TFirebirdDataModule::TakeNewWeightTicketNumber()
{
    // One statement, so that taking the number costs one exchange with the server. The generator
    // moves by a positive step only, so every caller gets a value of its own; the step past the
    // stored weighings reads the unique index from the taken number up, which is empty as long as
    // all numbers are taken this way. It changes no table, so it runs read-only, which costs the
    // server least. Not a named-parameter query: the variables of the block carry colons that one
    // would take for parameters.
    sql::Statement statement(DBConnection, QStringLiteral(
        "execute block returns (TAKEN integer) as\n"
        "declare STORED integer;\n"
        "begin\n"
        "  TAKEN = gen_id(gen_tblWeights_id, 1);\n"
        "  select max(TicketNumber) from tblWeights where TicketNumber >= :TAKEN into :STORED;\n"
        "  if (STORED is not null) then TAKEN = gen_id(gen_tblWeights_id, STORED + 1 - TAKEN);\n"
        "  suspend;\n"
        "end"), true);
    statement.open({});
    if (!statement.fetch()) {
        throw sql::DatabaseError(QStringLiteral("No ticket number could be taken."));
    }
    const int taken = statement.value(0).toInt();
    statement.close();
    return taken;
}

int TFirebirdDataModule::GetFirstTicketNumber()
{
    return reportFailure(FailureReport::cause(), [&] {
        QString text = QStringLiteral("Select first 1 TicketNumber from  tblWeights ");
        if (userFilterOn()) {
            text += QLatin1Char('\n') + userFilterLine(" where USRID = ");
        }
        text += QStringLiteral("\norder by TicketNumber");
        return firstTicketNumber(DBConnection, text, {}, 0);
    }, 0);
}

int TFirebirdDataModule::GetLastTicketNumber()
{
    return reportFailure(FailureReport::cause(), [&] {
        QString text = QStringLiteral("Select first 1 TicketNumber from  tblWeights ");
        if (userFilterOn()) {
            text += QLatin1Char('\n') + userFilterLine("where USRID = ");
        }
        text += QStringLiteral("\norder by TicketNumber desc");
        return firstTicketNumber(DBConnection, text, {}, 0);
    }, 0);
}

int TFirebirdDataModule::GetNextTicketNumber(int aTicketNumber)
{
    return reportFailure(FailureReport::cause(), [&] {
        QString text =
            QStringLiteral("Select first 1 TicketNumber from tblWeights where TicketNumber > :TicketNumber ");
        if (userFilterOn()) {
            text += QLatin1Char('\n') + userFilterLine("and USRID = ");
        }
        text += QStringLiteral("\norder by TicketNumber");
        return firstTicketNumber(DBConnection, text, aTicketNumber, aTicketNumber);
    }, aTicketNumber);
}

int TFirebirdDataModule::GetPrevTicketNumber(int aTicketNumber)
{
    return reportFailure(FailureReport::cause(), [&] {
        QString text =
            QStringLiteral("Select first 1 TicketNumber from tblWeights where TicketNumber < :TicketNumber ");
        if (userFilterOn()) {
            text += QLatin1Char('\n') + userFilterLine("and USRID = ");
        }
        text += QStringLiteral("\norder by TicketNumber desc");
        return firstTicketNumber(DBConnection, text, aTicketNumber, aTicketNumber);
    }, aTicketNumber);
}

void TFirebirdDataModule::resetTicketNumbering(int firstNumber)
{
    const qint64 next = firstNumber <= 0 ? 1 : firstNumber;
    runStatement(DBConnection, QStringLiteral("set GENERATOR gen_tblWeights_id TO ") + QString::number(next - 1));
}

// --- single weighings ---

sql::ClientDataSet* TFirebirdDataModule::GetWeightsDataSet(bool reQuery, int aTicketNumber)
{
    sql::ClientDataSet& weights = clientDataSet(QStringLiteral("cdsWeightsTable"));
    if (reQuery) {
        weights.close();
        query(QStringLiteral("qrWeightsTable"))
            .setSql(QStringLiteral("Select * from tblWeights where TicketNumber = ") + QString::number(aTicketNumber));
        weights.open();
    }
    return &weights;
}

void TFirebirdDataModule::CopyWeightRecord(int tblId)
{
    const QString id = QString::number(tblId);
    // One unit, so that a failed copy never leaves the weighing without its earlier copy.
    sql::Transaction transaction(DBConnection, sql::Transaction::Nesting::JoinOpen);
    if (countOf(DBConnection, QStringLiteral("Select Count(*) as cnt from tblWeightsCopy where tblId = ") + id) != 0) {
        runStatement(DBConnection, QStringLiteral("Delete from tblWeightsCopy where tblId = ") + id);
    }
    runStatement(DBConnection, QStringLiteral("insert into tblWeightsCopy (") + kCopyColumns +
                                   QStringLiteral(") select ") + kCopyColumns +
                                   QStringLiteral(" from tblWeights where tblId = ") + id);
    transaction.commit();
}

void TFirebirdDataModule::DeleteWeight(int TicketNumber)
{
    reportFailure(FailureReport::cause(), [&] {
        // One unit, so that a weighing is never left without the copy it had.
        sql::Transaction transaction(DBConnection, sql::Transaction::Nesting::JoinOpen);
        for (const QString& text : {QStringLiteral("Delete from tblWeightsCopy where TicketNumber =:TicketNumber"),
                                    QStringLiteral("Delete from tblWeights where TicketNumber =:TicketNumber")}) {
            sql::SqlQuery query(DBConnection);
            query.setSql(text);
            query.setParam(QStringLiteral("TicketNumber"), TicketNumber);
            query.execSql();
        }
        transaction.commit();
    });
}

void TFirebirdDataModule::add_ticket_to_deleted_tickets(int tblID)
{
    sql::SqlQuery query(DBConnection);
    query.setSql(QStringLiteral("Insert into DeletedWeights (tblID, DeletedDate, UsrID) values (:id, :dd, :ui)"));
    query.setParam(QStringLiteral("id"), tblID);
    query.setParam(QStringLiteral("dd"), QDateTime::currentDateTime());
    query.setParam(QStringLiteral("ui"), common::appState().CurrentUserId);
    query.execSql();
}

void TFirebirdDataModule::set_deleted_ticket_sync_status(int tblID, int status)
{
    runStatement(DBConnection, QStringLiteral("Update DeletedWeights set Sync = ") + QString::number(status) +
                          QStringLiteral(" where tblID = ") + QString::number(tblID));
}

void TFirebirdDataModule::set_ticket_print_datetime(int tblID)
{
    sql::SqlQuery query(DBConnection);
    query.setSql(QStringLiteral("Update tblWeights set PrintDateTime = :pd where tblID = :id"));
    query.setParam(QStringLiteral("pd"), QDateTime::currentDateTime());
    query.setParam(QStringLiteral("id"), tblID);
    query.execSql();
}

int TFirebirdDataModule::get_last_printed_ticket()
{
    // Only printed weighings count: a weighing never printed is not the last printed ticket.
    sql::SqlQuery query(DBConnection);
    query.setSql(QStringLiteral(
        "Select first 1 tblID from tblWeights where PrintDateTime is not null order by PrintDateTime DESC"));
    query.open();
    return query.eof() ? -1 : query.value(QStringLiteral("TBLID")).toInt();
}

double TFirebirdDataModule::GetLastTruckWeightId(const QString& TrkPlate)
{
    sql::SqlQuery query(DBConnection);
    query.setSql(QStringLiteral("Select first 1 tblId from tblWeights where TrkId in "
                                "(Select TrkId from tblTrucks where TrkPlate =:tplt) order by tblid desc"));
    query.setParam(QStringLiteral("tplt"), TrkPlate);
    query.open();
    return query.eof() ? -1.0 : query.value(QStringLiteral("TBLID")).toDouble();
}

// --- bulk operations ---

bool TFirebirdDataModule::archive_all_weight_records(int stockYear)
{
    const QString year = QString::number(stockYear);
    return reportFailure(FailureReport::cause(), [&] {
        sql::Transaction transaction(DBConnection);
        {
            // Earlier archive rows of the same year stay: weighing keys never come back, so the
            // rows of this run are added beside them, and a clash fails the whole run instead of
            // overwriting what was archived before.
            sql::SqlQuery insert(DBConnection);
            insert.setSql(QStringLiteral("Insert into tblArchWeights (tblid_ay, ArchYear, ") + kArchiveColumns +
                          QStringLiteral(") select tblid || '_' || '") + year + QStringLiteral("', :yr, ") +
                          kArchiveColumns + QStringLiteral("from tblWeights"));
            insert.setParam(QStringLiteral("yr"), stockYear);
            insert.execSql();
        }
        for (const char* text :
             {"delete from tblWeightsCopy", "delete from tblWeights", "set GENERATOR gen_tblWeights_id TO 0",
              "delete from DeletedWeights", "set GENERATOR gen_DeletedWeights_id TO 0"}) {
            runStatement(DBConnection, QString::fromLatin1(text));
        }
        transaction.commit();
        return true;
    }, false);
}

bool TFirebirdDataModule::delete_all_weight_records()
{
    const bool emptied = reportFailure(FailureReport::cause(), [&] {
        sql::Transaction transaction(DBConnection);
        for (const char* text :
             {"delete from tblWeightsCopy", "delete from tblWeights", "set GENERATOR gen_tblWeights_id TO 0",
              "Delete from tblStockMovement", "set GENERATOR gen_tblStockMovement_id TO 0",
              "delete from DeletedWeights", "set GENERATOR gen_DeletedWeights_id TO 0"}) {
            runStatement(DBConnection, QString::fromLatin1(text));
        }
        transaction.commit();
        return true;
    }, false);
    if (!emptied) {
        return false;
    }
    // The tables are empty by now; a stock-movement list that cannot be reloaded does not undo that.
    reportFailure(FailureReport::cause(), [&] {
        sql::ClientDataSet& movements = clientDataSet(QStringLiteral("cdsStockMovement"));
        movements.close();
        movements.open();
    });
    return true;
}

bool TFirebirdDataModule::delete_all_stock_movement()
{
    return reportFailure(FailureReport::cause(), [&] {
        runStatement(DBConnection, QStringLiteral("Delete from  tblStockMovement"));
        return true;
    }, false);
}

// --- truck values ---

QString TFirebirdDataModule::GetTruckLastTareWeight(int TrkID, QVariant& TareWeightDateTime)
{
    QString result;
    // A failed read gives what it had so far.
    ignoreFailure([&] {
        sql::SqlQuery query(DBConnection);
        query.setSql(QStringLiteral("Select EmptyWeight, TareWeightDateTime from tblTrucks where TrkId = :id"));
        query.setParam(QStringLiteral("id"), TrkID);
        query.open();
        if (!query.eof()) {
            const QVariant weight = query.value(QStringLiteral("EMPTYWEIGHT"));
            result = weight.isNull() ? QString() : weight.toString();
            const QVariant when = query.value(QStringLiteral("TAREWEIGHTDATETIME"));
            TareWeightDateTime = when.isNull() ? QVariant() : when;
        }
    });
    return result;
}

QVariant TFirebirdDataModule::GetTruckLastTareWeightDateTime(int trkID)
{
    QVariant result;
    // A failed read gives null.
    ignoreFailure([&] {
        sql::SqlQuery query(DBConnection);
        query.setSql(QStringLiteral("Select TareWeightDateTime from tblTrucks where TrkId = :id"));
        query.setParam(QStringLiteral("id"), trkID);
        query.open();
        if (!query.eof()) {
            const QVariant when = query.value(QStringLiteral("TAREWEIGHTDATETIME"));
            result = when.isNull() ? QVariant() : when;
        }
    });
    return result;
}

void TFirebirdDataModule::UpdateTruckLastTareWeight(int TrkId, double tareWeight)
{
    // The tare is remembered on a best-effort basis; weighing goes on without it.
    ignoreFailure([&] {
        {
            sql::SqlQuery query(DBConnection);
            query.setSql(QStringLiteral("Select EmptyWeight from tblTrucks where TrkId = :id"));
            query.setParam(QStringLiteral("id"), TrkId);
            query.open();
            // The same tare again keeps the time it was first weighed.
            if (!query.eof()) {
                const QVariant stored = query.value(QStringLiteral("EMPTYWEIGHT"));
                if (!stored.isNull() && stored.toDouble() == tareWeight) {
                    return;
                }
            }
        }
        sql::SqlQuery update(DBConnection);
        update.setSql(
            QStringLiteral("Update tblTrucks set  EmptyWeight = :ew, TareWeightDateTime = :dt where TrkId = :id"));
        update.setParam(QStringLiteral("ew"), tareWeight);
        update.setParam(QStringLiteral("dt"), QDateTime::currentDateTime());
        update.setParam(QStringLiteral("id"), TrkId);
        update.execSql();
    });
}

bool TFirebirdDataModule::isNeedToUpdateTareWeight(int trkID)
{
    sql::SqlQuery query(DBConnection);
    query.setSql(QStringLiteral("Select EmptyWeight, LockTare from tblTrucks Where trkID = :trkID"));
    query.setParam(QStringLiteral("trkID"), trkID);
    query.open();
    if (query.eof()) {
        return false;
    }
    if (query.value(QStringLiteral("EMPTYWEIGHT")).isNull()) {
        return true;
    }
    const QVariant lock = query.value(QStringLiteral("LOCKTARE"));
    return !lock.isNull() && lock.toInt() == 0;
}

void TFirebirdDataModule::UpdateTruckNote(int trkID, const QString& Note)
{
    // The note is not worth interrupting a weighing for.
    ignoreFailure([&] {
        sql::SqlQuery query(DBConnection);
        query.setSql(QStringLiteral("Update tblTrucks set  Notes = :nt where TrkId = :id"));
        query.setParam(QStringLiteral("nt"), Note);
        query.setParam(QStringLiteral("id"), trkID);
        query.execSql();
    });
}

// --- checks and names ---

bool TFirebirdDataModule::isNeedToUpdatePendingTickts()
{
    sql::SqlQuery& temp = query(QStringLiteral("qrTempQuery"));
    const sql::QueryCloser closer(temp);
    try {
        temp.setSql(
            QStringLiteral("Select Count(1) cnt from tblWeights where FirstWeight is NULL or SecondWeight is NULL"));
        temp.open();
        const int count = temp.value(QStringLiteral("CNT")).toInt();
        const sql::ClientDataSet& pending = *GetCarsHasUncompleteWeights();
        requireOpen(pending);
        return count != pending.recordCount();
    } catch (const common::Error&) {
        // A notice without the cause, unlike the module's other reports.
        common::AppMessageDlg(common::message(common::Msg::CommandFailed), common::MessageKind::Information,
                              {common::Button::OK});
        return false;
    }
}

bool TFirebirdDataModule::RFIDTicketsLimitIsOk(const QString& aRFID)
{
    const QString tag = lowerLatinLetters(aRFID);
    int limit = 0;
    {
        sql::SqlQuery query(DBConnection);
        query.setSql(QStringLiteral("Select TicketsLimit from tblRFIDs where lower(RFID) = :rf"));
        query.setParam(QStringLiteral("rf"), tag);
        query.open();
        if (query.eof()) {
            return false;
        }
        const QVariant value = query.value(QStringLiteral("TICKETSLIMIT"));
        if (value.isNull() || value.toString().isEmpty()) {
            return true;
        }
        limit = value.toInt();
    }
    sql::SqlQuery count(DBConnection);
    count.setSql(QStringLiteral("Select count(1) as cnt from tblWeights where lower(RFID) = :rf"));
    count.setParam(QStringLiteral("rf"), tag);
    count.open();
    return count.value(QStringLiteral("CNT")).toInt() < limit;
}

QString TFirebirdDataModule::get_weight_device_name(int pcID)
{
    sql::ClientDataSet& devices = *GetIpcTableDataSet();
    requireOpen(devices);
    // A look-up that leaves the device list's current row alone.
    return devices.lookupValue(QStringLiteral("PCID"), pcID, QStringLiteral("SCALENAME")).toString();
}

} // namespace data
