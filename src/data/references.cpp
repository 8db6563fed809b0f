// The reference data: look-ups by name, duplicate and usage checks, additions to the reference
// datasets, and the scale devices; also the operations on trucks and discount classes that the
// dataset rules call.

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

#include <QLocale>
#include <QRegularExpression>

#include <functional>

namespace data {

void TFirebirdDataModule::SaveTruckLastDriverId(int TrkId, int drvid)
{
    reportFailure(FailureReport::cause(), [&] {
        sql::SqlQuery query(DBConnection);
        query.setSql(QStringLiteral("update tblTrucks set  LastDrvid = :LastDrvid where TrkId =:TrkId"));
        query.setParam(QStringLiteral("LastDrvid"), drvid);
        query.setParam(QStringLiteral("TrkId"), TrkId);
        query.execSql();
    });
}

void TFirebirdDataModule::saveTruckLastTruckType(int trkID, int ttID)
{
    reportFailure(FailureReport::cause(), [&] {
        sql::SqlQuery query(DBConnection);
        query.setSql(QStringLiteral("update tblTrucks set  ttID = :ttID where TrkId =:TrkId"));
        query.setParam(QStringLiteral("ttID"), ttID);
        query.setParam(QStringLiteral("TrkId"), trkID);
        query.execSql();
    });
}

// Counts class names that match className under the database's lower(), leaving out the row whose
// mdcID equals mdsID, so a class being edited does not clash with its own name. A key that no row
// has, such as one for a class not yet saved, checks the name against every row. The result is
// true when the count is above zero.
bool TFirebirdDataModule::discount_classification_exists(const QString& className, int mdsID)
{
    return countOf(DBConnection,
                   QStringLiteral("Select count(1) cnt from MaterialDiscountClass where lower(ClassName) = "
                                  "lower(:cn) and mdcID <> :mid"),
                   [&](sql::SqlQuery& q) {
                       q.setParam(QStringLiteral("cn"), className);
                       q.setParam(QStringLiteral("mid"), mdsID);
                   }) > 0;
}

// Returns false when no weighing row refers to the class, and in that case used_in_str is left as
// it was. Otherwise used_in_str lists the tblID of each referring row inside brackets, so rows 7
// and 12 give "[7,12]".
bool TFirebirdDataModule::discount_classification_used(int mdcID, QString& used_in_str)
{
    sql::SqlQuery query(DBConnection);
    // mdcID is an int, so only its decimal digits go into the statement text.
    query.setSql(QStringLiteral("Select tblID from tblWeights where mdcID = ") + QString::number(mdcID));
    query.open();
    if (query.eof()) {
        return false;
    }
    QStringList keys;
    // Every matching row is read, not just the first, so the list names all of the weighings that
    // use the class.
    for (; !query.eof(); query.next()) {
        keys << query.value(0).toString();
    }
    used_in_str = QLatin1Char('[') + keys.join(QLatin1Char(',')) + QLatin1Char(']');
    return true;
}

using common::Msg;
using sql::ClientDataSet;

namespace {

// Runs a look-up statement with one text parameter and writes the first row's key to id.
bool lookUpKey(sql::SqlConnection& connection, const QString& statement, const QString& param, const QString& value,
               int& id)
{
    sql::SqlQuery query(connection);
    query.setSql(statement);
    query.setParam(param, value);
    query.open();
    // When no row matches, id keeps whatever the caller put in it. When several rows match, only
    // the key of the first row read is returned.
    if (query.eof()) {
        return false;
    }
    id = query.value(0).toInt();
    return true;
}

QString unknownName(const QString& name)
{
    // The message is filled in with the rejected name. Every identifier check below throws this
    // text inside a DatabaseError.
    return common::message(Msg::UnknownTableOrColumn).arg(name);
}

// Table and column names reach the statement text only after the database has confirmed them:
// a plain identifier that names a table of the schema and, for each column, a column of that
// table. The name is returned in its stored (upper-case) spelling.
void requirePlainIdentifier(const QString& name)
{
    // One letter followed by up to 62 letters, digits, '_' or '$', which allows at most 63
    // characters. An empty name, or one with spaces, quotes or dots, fails here before any
    // statement is built.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    if (!plain.match(name).hasMatch()) {
        throw sql::DatabaseError(unknownName(name));
    }
}

// The name is first checked against the pattern. It is then looked up, upper-cased, among
// relations whose system flag is null or 0, so system tables are rejected too. For example,
// "tblTrucks" comes back as "TBLTRUCKS", and the callers splice that into their statement text.
QString checkedTable(sql::SqlConnection& connection, const QString& table)
{
    requirePlainIdentifier(table);
    sql::SqlQuery query(connection);
    query.setSql(QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$RELATIONS "
                                "where RDB$RELATION_NAME = :nm and coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
    query.setParam(QStringLiteral("nm"), table.toUpper());
    query.open();
    if (query.eof()) {
        throw sql::DatabaseError(unknownName(table));
    }
    // trim removes the blank padding of the fixed-length system column, so the returned name can
    // be compared and spliced as it is.
    return query.value(0).toString();
}

// storedTable is compared exactly as given, without upper-casing. Callers pass either
// checkedTable's result or an upper-case literal such as "TBLWEIGHTS".
QString checkedColumn(sql::SqlConnection& connection, const QString& storedTable, const QString& column)
{
    requirePlainIdentifier(column);
    sql::SqlQuery query(connection);
    query.setSql(QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS "
                                "where RDB$RELATION_NAME = :tb and RDB$FIELD_NAME = :fd"));
    query.setParam(QStringLiteral("tb"), storedTable);
    query.setParam(QStringLiteral("fd"), column.toUpper());
    query.open();
    if (query.eof()) {
        // The error names the pair as table.column, for example "TBLWEIGHTS.cf3ID".
        throw sql::DatabaseError(unknownName(storedTable + QLatin1Char('.') + column));
    }
    return query.value(0).toString();
}

// A number given as text: empty leaves the column null; anything else must convert.
template <typename Convert> void setNumber(sql::Field& field, const QString& text, Convert convert)
{
    // Text made only of spaces is not empty, so it does not return here. It is trimmed to ""
    // below, fails to convert, and throws.
    if (text.isEmpty()) {
        return;
    }
    bool ok = false;
    // QLocale() is the default locale, so that locale decides which characters count as the
    // decimal and group separators in the text.
    const auto value = convert(QLocale(), text.trimmed(), &ok);
    if (!ok) {
        // The error names the field by its display label rather than its column name.
        throw common::Error(common::message(Msg::InvalidFieldValue).arg(field.displayLabel()));
    }
    field.setValue(value);
}

void setDecimal(sql::Field& field, const QString& text)
{
    // A decimal such as "12.5" converts here, but the same text given to setInteger fails and
    // throws.
    setNumber(field, text, [](const QLocale& l, const QString& t, bool* ok) { return l.toDouble(t, ok); });
}

void setInteger(sql::Field& field, const QString& text)
{
    setNumber(field, text, [](const QLocale& l, const QString& t, bool* ok) { return l.toInt(t, ok); });
}

// Runs change on the current row and posts it. A row that cannot be posted is not left behind:
// an unposted row is cancelled, a posted row that the database refused is dropped from the
// dataset's pending changes.
void postOrUndo(ClientDataSet& ds, const std::function<void()>& change)
{
    // The change count is taken before the change. This lets the handler tell whether there were
    // already pending changes before this call.
    const int pendingBefore = ds.changeCount();
    try {
        change();
        ds.post();
    } catch (...) {
        // If the failure came while the row was still being inserted or edited, cancel throws away
        // its unposted values.
        if (ds.state() == ClientDataSet::State::Insert || ds.state() == ClientDataSet::State::Edit) {
            ds.cancel();
        } else if (pendingBefore == 0 && ds.changeCount() > 0) {
            ds.cancelUpdates();
        }
        // The failure is rethrown after the undo, so the caller still receives it.
        throw;
    }
}

// Appends one row, lets fill set it and posts it, undoing it when it cannot be posted.
void appendRow(ClientDataSet& ds, const std::function<void(ClientDataSet&)>& fill)
{
    if (!ds.isActive()) {
        // The dataset is opened on first use so that append has rows to add to.
        ds.open();
    }
    postOrUndo(ds, [&] {
        ds.append();
        fill(ds);
    });
}

// The string members are references to the caller's strings. Both users build the struct as a
// local from their own parameters and use it only within that call.
struct ScaleSettings {
    const QString& scaleName;
    const QString& serialCommParams;
    const QString& serialCommPort;
    int segmentsCount;
    const QString& scaleUnit;
    int syncDelay;
    int reversRead;
    int deviceType;
    const QString& hostAddress;
    const QString& hostPort;
    quint32 extraSettingsMask;
    int decimalPointType;
    int fixedDecimalPosition;
    int signalProcessingType;
    const QString& signalNoise;
    int deleteRight;
    int deleteLeft;
};

// Writes the settings into the row being inserted or edited; an empty host address or port
// leaves what the row holds.
void writeScaleSettings(ClientDataSet& ds, const ScaleSettings& s)
{
    auto set = [&ds](const char* column, const QVariant& value) {
        ds.fieldByName(QString::fromLatin1(column)).setValue(value);
    };
    // The port is parsed before any column is set, so a bad port throws before the row is touched.
    // For example, " 8080 " gives 8080 after trimming, while "80a" throws.
    int port = 0;
    if (!s.hostPort.isEmpty()) {
        bool ok = false;
        port = s.hostPort.trimmed().toInt(&ok);
        if (!ok) {
            // The error names the column HOSTPORT literally instead of a display label.
            throw common::Error(common::message(Msg::InvalidFieldValue).arg(QStringLiteral("HOSTPORT")));
        }
    }
    set("SCALENAME", s.scaleName);
    set("SERIALCOMMPARAMS", s.serialCommParams);
    set("SERIALCOMMPORT", s.serialCommPort);
    set("SEGMENTSCOUNT", s.segmentsCount);
    set("SCALEUNIT", s.scaleUnit);
    set("SYNCDELAY", s.syncDelay);
    set("REVERSREAD", s.reversRead);
    set("DEVICETYPE", s.deviceType);
    if (!s.hostAddress.isEmpty()) {
        set("HOSTADDRESS", s.hostAddress);
    }
    if (!s.hostPort.isEmpty()) {
        set("HOSTPORT", port);
    }
    // The mask is a set of 32 flags; the column holds the same bits as a signed integer.
    set("EXTRASETTINGSMASK", static_cast<qint32>(s.extraSettingsMask));
    set("DECIMALPOINTTYPE", s.decimalPointType);
    set("FIXEDDECIMALPOSITION", s.fixedDecimalPosition);
    set("SIGNALPROCCESSTYPE", s.signalProcessingType);
    set("SIGNALNOISE", s.signalNoise);
    set("DELETERIGHT", s.deleteRight);
    set("DELETELEFT", s.deleteLeft);
}

} // namespace

// --- name look-ups ---

bool TFirebirdDataModule::CompanyExists(const QString& aCompanyName, int& cmpid)
{
    // The name goes through lowerLatinLetters and is compared with the database's Lower(Name).
    // cmpid is written only on a match. The look-ups that follow use the same pattern with their
    // own table and column.
    return lookUpKey(DBConnection, QStringLiteral("Select cmpid from tblCompanies where Lower(Name) = :nm"),
                     QStringLiteral("nm"), lowerLatinLetters(aCompanyName), cmpid);
}

bool TFirebirdDataModule::DriverExists(const QString& aDriverName, int& drvid)
{
    return lookUpKey(DBConnection, QStringLiteral("Select drvid from tblDrivers where Lower(Name) = :nm"),
                     QStringLiteral("nm"), lowerLatinLetters(aDriverName), drvid);
}

bool TFirebirdDataModule::ProductExists(const QString& aProductName, int& prdid)
{
    return lookUpKey(DBConnection, QStringLiteral("select prdid from tblProducts where Lower(Name) = :nm "),
                     QStringLiteral("nm"), lowerLatinLetters(aProductName), prdid);
}

bool TFirebirdDataModule::WarehouseExists(const QString& aWarehouse, int& whsid)
{
    return lookUpKey(DBConnection, QStringLiteral("Select whsid from tblWarehouses where Lower(Name) = :nm "),
                     QStringLiteral("nm"), lowerLatinLetters(aWarehouse), whsid);
}

bool TFirebirdDataModule::RFIDExists(const QString& aRFID, int& rid)
{
    return lookUpKey(DBConnection, QStringLiteral("Select rid from tblRFIDs where Lower(RFID) = :rd"),
                     QStringLiteral("rd"), lowerLatinLetters(aRFID), rid);
}

bool TFirebirdDataModule::TruckExists(const QString& TrkPlate, int& TrkId)
{
    // With the user filter on, only trucks owned by the current user are found. A plate that
    // belongs to another user's truck then yields false.
    QString statement = QStringLiteral("Select TrkId from tblTrucks where lower(TrkPlate) =  :tp");
    if (userFilterOn()) {
        statement += QStringLiteral("\n and USRID = ") + QString::number(common::appState().CurrentUserId);
    }
    return lookUpKey(DBConnection, statement, QStringLiteral("tp"), lowerLatinLetters(TrkPlate), TrkId);
}

bool TFirebirdDataModule::IsScaleDeviceExists(const QString& ScaleName, int& id)
{
    // Only common::Error is caught. In that case a message is shown and false is returned, so
    // false can mean either no such scale or a failed look-up. Other exception types propagate.
    try {
        return lookUpKey(DBConnection, QStringLiteral("Select pcID from tblPCs where lower(ScaleName) = :ScaleName"),
                         QStringLiteral("ScaleName"), lowerLatinLetters(ScaleName), id);
    } catch (const common::Error&) {
        common::AppMessageDlg(common::message(Msg::CommandFailed), common::MessageKind::Error, {common::Button::OK});
        return false;
    }
}

// --- duplicate checks ---

bool TFirebirdDataModule::isCompanyCodeExists(int cmpID, const QString& Code)
{
    // Both sides are lower-cased in the database. The company with key cmpID is excluded, so
    // saving a company under its own code is not reported as a duplicate.
    return countOf(DBConnection,
                   QStringLiteral("Select count(1) as cnt from tblCompanies  where lower(Code) = lower(:cd) and "
                                  "cmpid <> :cmpID"),
                   [&](sql::SqlQuery& q) {
                       q.setParam(QStringLiteral("cd"), Code);
                       q.setParam(QStringLiteral("cmpID"), cmpID);
                   }) > 0;
}

// The parameters come in the order code, then key. As with companies, the row being edited is left
// out of the count.
bool TFirebirdDataModule::isPorductKeyExists(const QString& code, int prdID)
{
    return countOf(DBConnection,
                   QStringLiteral("Select Count(1) as cnt from tblProducts where prdID <> :prdID and Lower(Code) = "
                                  "Lower(:cd)"),
                   [&](sql::SqlQuery& q) {
                       q.setParam(QStringLiteral("prdID"), prdID);
                       q.setParam(QStringLiteral("cd"), code);
                   }) > 0;
}

bool TFirebirdDataModule::TruckTypeExits(const QString& TruckType, int ttID)
{
    return reportFailure(FailureReport::cause(), [&] {
        // ttID is appended as a number. Types with the same name in any letter case, other than
        // ttID itself, count as duplicates.
        return countOf(DBConnection,
                       QStringLiteral("Select count(1) as Cnt from tblTruckType where lower(TruckType) = lower(:ttype) "
                                      "and ttID <> ") +
                           QString::number(ttID),
                       [&](sql::SqlQuery& q) { q.setParam(QStringLiteral("ttype"), TruckType); }) > 0;
    }, false);
}

bool TFirebirdDataModule::CustomFieldValueExists(const QString& tableName, const QString& idFieldName,
                                                 const QString& fieldValue, int id)
{
    // Both the table and its key column are confirmed against the schema before they are spliced
    // into the statement.
    const QString table = checkedTable(DBConnection, tableName);
    const QString key = checkedColumn(DBConnection, table, idFieldName);
    // FieldValue is compared exactly, without lower(), so unlike the name checks above, "Red" and
    // "red" are treated as different values.
    return countOf(DBConnection,
                   QStringLiteral("Select count(1) as cnt from ") + table +
                       QStringLiteral(" where FieldValue = :fv and ") + key + QStringLiteral(" <> :iv"),
                   [&](sql::SqlQuery& q) {
                       q.setParam(QStringLiteral("fv"), fieldValue);
                       q.setParam(QStringLiteral("iv"), id);
                   }) > 0;
}

bool TFirebirdDataModule::isTableValueExists(const QString& tableName, const QString& fieldName,
                                             const QString& fieldValue)
{
    const QString table = checkedTable(DBConnection, tableName);
    const QString column = checkedColumn(DBConnection, table, fieldName);
    // No row is excluded, so a row that already holds the value counts, including the row being
    // edited.
    return countOf(DBConnection, QStringLiteral("Select count(1) as cnt from %1 where %2 = :vl").arg(table, column),
                   [&](sql::SqlQuery& q) { q.setParam(QStringLiteral("vl"), fieldValue); }) > 0;
}

// Returns the key of the first row whose value column equals fieldValue, or -1 when no row does.
// All three identifiers are confirmed against the schema first.
int TFirebirdDataModule::getTablePrimaryKeyOfValue(const QString& tableName, const QString& primaryFieldName,
                                                   const QString& valueFieldName, const QString& fieldValue)
{
    const QString table = checkedTable(DBConnection, tableName);
    const QString key = checkedColumn(DBConnection, table, primaryFieldName);
    const QString column = checkedColumn(DBConnection, table, valueFieldName);
    sql::SqlQuery query(DBConnection);
    query.setSql(QStringLiteral("Select %1 as id from %2 where %3 = :vl").arg(key, table, column));
    query.setParam(QStringLiteral("vl"), fieldValue);
    query.open();
    return query.eof() ? -1 : query.value(0).toInt();
}

// --- usage checks ---

bool TFirebirdDataModule::CanDeleteCompany(int cmpid)
{
    // True only when no row in tblWeights refers to the company. The archive table is not counted
    // here; FieldHasArchivedTickets asks that separately.
    return countOf(DBConnection, QStringLiteral("Select Count(*) as cnt from tblWeights where Cmpid = ") +
                                     QString::number(cmpid)) == 0;
}

bool TFirebirdDataModule::CanDeleteDriver(int drvid)
{
    return countOf(DBConnection, QStringLiteral("Select Count(*) as cnt from tblWeights where drvid = ") +
                                     QString::number(drvid)) == 0;
}

bool TFirebirdDataModule::CanDeleteProduct(int prdid)
{
    return countOf(DBConnection, QStringLiteral("Select Count(*) as cnt from tblWeights where prdid = ") +
                                     QString::number(prdid)) == 0;
}

bool TFirebirdDataModule::CanDeleteTruck(int TrkId)
{
    return countOf(DBConnection, QStringLiteral("Select Count(*) as cnt from tblWeights where TrkId = ") +
                                     QString::number(TrkId)) == 0;
}

bool TFirebirdDataModule::CanDeleteWarehouse(int whsid)
{
    return countOf(DBConnection, QStringLiteral("Select Count(*) as cnt from tblWeights where whsid = ") +
                                     QString::number(whsid)) == 0;
}

// Same check for a scale device, except that the key is bound as a parameter instead of appended
// to the text.
bool TFirebirdDataModule::CanDeleteScaleDevice(int pcID)
{
    return countOf(DBConnection, QStringLiteral("Select count(*) cnt from tblWeights where pcID = :pcID "),
                   [&](sql::SqlQuery& q) { q.setParam(QStringLiteral("pcID"), pcID); }) == 0;
}

bool TFirebirdDataModule::canDeleteCustomField(const QString& IdFieldName, int cf1ID)
{
    // The table is passed in stored upper-case spelling because checkedColumn compares it as
    // given.
    const QString column = checkedColumn(DBConnection, QStringLiteral("TBLWEIGHTS"), IdFieldName);
    return countOf(DBConnection, QStringLiteral("Select Count(1) as cnt from tblWeights where ") + column +
                                     QStringLiteral(" = ") + QString::number(cf1ID)) == 0;
}

bool TFirebirdDataModule::TruckTypeCanBeDeleted(int ttID)
{
    return reportFailure(FailureReport::cause(), [&] {
        // The three tables are checked in order, and the loop returns at the first one that refers
        // to the type. The result is true only when none of them do.
        for (const QString& table :
             {QStringLiteral("tblTrucks"), QStringLiteral("tblWeights"), QStringLiteral("tblArchWeights")}) {
            if (countOf(DBConnection, QStringLiteral("Select count(1) as cnt from ") + table +
                                          QStringLiteral(" where ttID = ") + QString::number(ttID)) > 0) {
                return false;
            }
        }
        return true;
    }, false);
}

bool TFirebirdDataModule::FieldHasArchivedTickets(const QString& fieldName, int id)
{
    return reportFailure(FailureReport::cause(), [&] {
        // The column must exist in the archive table. The result is true when at least one
        // archived weighing holds id in that column.
        const QString column = checkedColumn(DBConnection, QStringLiteral("TBLARCHWEIGHTS"), fieldName);
        return countOf(DBConnection, QStringLiteral("Select count(1) as \"cnt\" from  tblArchWeights where ") + column +
                                         QStringLiteral(" = ") + QString::number(id)) > 0;
    }, false);
}

// --- additions ---

void TFirebirdDataModule::AddNewCompaney(const QString& NewName, const QString& NewCode, const QString& NewAddress,
                                         const QString& NewPhone, const QString& NewFax, const QString& NewVatNumber)
{
    // Text values are stored as given, so an empty string is written as empty text rather than
    // null. The row is stamped with the current user's id. A failure while filling or posting is
    // undone by appendRow and then handled by reportFailure.
    reportFailure(FailureReport::cause(), [&] {
        appendRow(clientDataSet(QStringLiteral("cdsCompaniesTable")), [&](ClientDataSet& ds) {
            ds.fieldByName(QStringLiteral("NAME")).setValue(NewName);
            ds.fieldByName(QStringLiteral("CODE")).setValue(NewCode);
            ds.fieldByName(QStringLiteral("ADDRESS")).setValue(NewAddress);
            ds.fieldByName(QStringLiteral("PHONE")).setValue(NewPhone);
            ds.fieldByName(QStringLiteral("FAX")).setValue(NewFax);
            ds.fieldByName(QStringLiteral("VATNUMBER")).setValue(NewVatNumber);
            ds.fieldByName(QStringLiteral("USRID")).setValue(common::appState().CurrentUserId);
        });
    });
}

void TFirebirdDataModule::AddNewDriver(const QString& NewName, const QString& NewAddress, const QString& NewCity,
                                       const QString& NewHPhone, const QString& NewWPhone, const QString& NewNote)
{
    reportFailure(FailureReport::cause(), [&] {
        appendRow(clientDataSet(QStringLiteral("cdsDrivers")), [&](ClientDataSet& ds) {
            ds.fieldByName(QStringLiteral("NAME")).setValue(NewName);
            ds.fieldByName(QStringLiteral("ADDRESS")).setValue(NewAddress);
            ds.fieldByName(QStringLiteral("CITY")).setValue(NewCity);
            ds.fieldByName(QStringLiteral("HPHONE")).setValue(NewHPhone);
            ds.fieldByName(QStringLiteral("WPHONE")).setValue(NewWPhone);
            ds.fieldByName(QStringLiteral("NOTES")).setValue(NewNote);
            ds.fieldByName(QStringLiteral("USRID")).setValue(common::appState().CurrentUserId);
        });
    });
}

void TFirebirdDataModule::AddNewProduct(const QString& ProductName, const QString& Stock, const QString& price,
                                        const QString& code)
{
    reportFailure(FailureReport::cause(), [&] {
        appendRow(clientDataSet(QStringLiteral("cdsProducts")), [&](ClientDataSet& ds) {
            ds.fieldByName(QStringLiteral("NAME")).setValue(ProductName);
            // Stock and price go through setDecimal. Empty text leaves them null, while unreadable
            // text throws and cancels the appended row.
            setDecimal(ds.fieldByName(QStringLiteral("TOTALENTERED")), Stock);
            setDecimal(ds.fieldByName(QStringLiteral("PRODUCTUNITPRICE")), price);
            // CODE is set only when it is non-empty, so an empty code leaves the column without a
            // value instead of storing empty text.
            if (!code.isEmpty()) {
                ds.fieldByName(QStringLiteral("CODE")).setValue(code);
            }
            ds.fieldByName(QStringLiteral("USRID")).setValue(common::appState().CurrentUserId);
        });
    });
}

void TFirebirdDataModule::AddNewTruck(const QString& NewTrkPlate, const QString& NewMake, const QString& NewModel,
                                      const QString& NewManYear, const QString& NewEmptyWeight, const QString& NewNotes,
                                      int ttID, bool fixedTare)
{
    reportFailure(FailureReport::cause(), [&] {
        appendRow(clientDataSet(QStringLiteral("cdsTrucks")), [&](ClientDataSet& ds) {
            ds.fieldByName(QStringLiteral("TRKPLATE")).setValue(NewTrkPlate);
            ds.fieldByName(QStringLiteral("MAKE")).setValue(NewMake);
            ds.fieldByName(QStringLiteral("MODEL")).setValue(NewModel);
            // The manufacturing year must read as an integer and the empty weight as a decimal.
            // Empty text leaves either one unset.
            setInteger(ds.fieldByName(QStringLiteral("MANYEAR")), NewManYear);
            setDecimal(ds.fieldByName(QStringLiteral("EMPTYWEIGHT")), NewEmptyWeight);
            ds.fieldByName(QStringLiteral("NOTES")).setValue(NewNotes);
            ds.fieldByName(QStringLiteral("USRID")).setValue(common::appState().CurrentUserId);
            // LOCKTARE is written only when fixedTare is true. False leaves the row's default
            // untouched rather than writing 0.
            if (fixedTare) {
                ds.fieldByName(QStringLiteral("LOCKTARE")).setValue(1);
            }
            // A ttID of 0 or below leaves the truck with no type set.
            if (ttID > 0) {
                ds.fieldByName(QStringLiteral("TTID")).setValue(ttID);
            }
        });
    });
}

void TFirebirdDataModule::AddNewWarehouses(const QString& WarehousesName, const QString& City, const QString& Country)
{
    reportFailure(FailureReport::cause(), [&] {
        appendRow(clientDataSet(QStringLiteral("cdsWarehouses")), [&](ClientDataSet& ds) {
            ds.fieldByName(QStringLiteral("NAME")).setValue(WarehousesName);
            ds.fieldByName(QStringLiteral("CITY")).setValue(City);
            ds.fieldByName(QStringLiteral("COUNTRY")).setValue(Country);
            ds.fieldByName(QStringLiteral("USRID")).setValue(common::appState().CurrentUserId);
        });
    });
}

bool TFirebirdDataModule::AddTruckType(const QString& TruckType, const QString& TicketFee)
{
    // Only a fully empty name is refused, and then the dataset is not touched. A name made of
    // spaces passes. Unlike the other additions, no USRID is written here.
    if (TruckType.isEmpty()) {
        return false;
    }
    return reportFailure(FailureReport::cause(), [&] {
        appendRow(clientDataSet(QStringLiteral("cdsTruckTypes")), [&](ClientDataSet& ds) {
            ds.fieldByName(QStringLiteral("TRUCKTYPE")).setValue(TruckType);
            setDecimal(ds.fieldByName(QStringLiteral("TICKETPRICE")), TicketFee);
        });
        return true;
    }, false);
}

// --- scale devices ---

int TFirebirdDataModule::InsertNewScaleDevice(const QString& scaleName, const QString& SerialCommParams,
                                              const QString& SerialCommPort, int SegmentsCount,
                                              const QString& ScaleUnit, int SyncDelay, int ReversRead,
                                              TWeightDeviceType DeviceType, const QString& HostAddress,
                                              const QString& HostPort, quint32 ExtraSettingsMask, int DecimalPointType,
                                              int FixedDecimalPosition, int SignalProccessingType,
                                              const QString& SignalNoise, int DeleteRight, int DeleteLeft)
{
    // The device type enum is stored as its integer value.
    const ScaleSettings settings{
        scaleName,         SerialCommParams, SerialCommPort,       SegmentsCount,         ScaleUnit,
        SyncDelay,         ReversRead,       int(DeviceType),      HostAddress,           HostPort,
        ExtraSettingsMask, DecimalPointType, FixedDecimalPosition, SignalProccessingType, SignalNoise,
        DeleteRight,       DeleteLeft};
    ClientDataSet& ds = clientDataSet(QStringLiteral("cdsIpcTable"));
    if (!ds.isActive()) {
        ds.open();
    }
    // The cursor is moved to the last row before the new row is appended.
    ds.last();
    appendRow(ds, [&](ClientDataSet& row) { writeScaleSettings(row, settings); });
    // The statement has no order, so the reloaded rows need not keep the new one last: take the
    // key that this connection's insert was given and stand on that row.
    const int pcID = GetLastInsertedID();
    // The result of locate is not checked. pcID is returned either way.
    ds.locate(QStringLiteral("PCID"), pcID);
    return pcID;
}

void TFirebirdDataModule::EditScaleDevice(int pcid, const QString& scaleName, const QString& SerialCommParams,
                                          const QString& SerialCommPort, int SegmentsCount, const QString& ScaleUnit,
                                          int SyncDelay, int ReversRead, TWeightDeviceType DeviceType,
                                          const QString& HostAddress, const QString& HostPort,
                                          quint32 ExtraSettingsMask, int DecimalPointType, int FixedDecimalPosition,
                                          int SignalProccessingType, const QString& SignalNoise, int DeleteRight,
                                          int DeleteLeft)
{
    const ScaleSettings settings{
        scaleName,         SerialCommParams, SerialCommPort,       SegmentsCount,         ScaleUnit,
        SyncDelay,         ReversRead,       int(DeviceType),      HostAddress,           HostPort,
        ExtraSettingsMask, DecimalPointType, FixedDecimalPosition, SignalProccessingType, SignalNoise,
        DeleteRight,       DeleteLeft};
    ClientDataSet& ds = clientDataSet(QStringLiteral("cdsIpcTable"));
    // This does not open the dataset, unlike the insert. Both a closed dataset and a key with no
    // row raise RequiredDataMissing. A successful locate leaves the cursor on the row that edit
    // then changes.
    if (!ds.isActive() || !ds.locate(QStringLiteral("PCID"), pcid)) {
        throw common::Error(common::message(Msg::RequiredDataMissing));
    }
    // If writeScaleSettings throws, for example on a bad host port, postOrUndo cancels the edit
    // and the row keeps its old values.
    postOrUndo(ds, [&] {
        ds.edit();
        writeScaleSettings(ds, settings);
    });
}

void TFirebirdDataModule::DeleteScaleDevice(int pcID)
{
    sql::SqlQuery query(DBConnection);
    // The row is deleted by key without a usage check here; CanDeleteScaleDevice answers that
    // question separately.
    query.setSql(QStringLiteral("Delete from tblPCs where pcID = :pcID"));
    query.setParam(QStringLiteral("pcID"), pcID);
    query.execSql();
}

} // namespace data
