// The dataset catalogue of the module: every chain with its statement, order, keys and flags,
// the fields that the datasets add to their columns (look-ups, calculated fields, totals), the
// captions, and the accessors. The catalogue is kept as tables; buildCatalogue turns them into
// components.

#include "data/catalogue.h"
#include "data/firebirddatamodule.h"

#include "common/installation.h"
#include "common/messages.h"
#include "platform/sql/databaseerror.h"

#include <QHash>
#include <QSet>

namespace data {

using common::Msg;
using sql::ClientDataSet;
using sql::Field;
using sql::FieldType;

namespace {

// Bits combined per chain entry and tested with masks: Provided and QueryOnly both create a query,
// Provided and MemoryOnly both create an in-memory table, and only Provided adds a provider. An
// entry with none of these three bits gets no components at all.
enum ChainFlag : unsigned {
    Provided = 1,   // query, provider and in-memory table
    QueryOnly = 2,  // a query without an in-memory table
    MemoryOnly = 4, // an in-memory table filled by code
    // Suppresses the data source that Provided would otherwise create. MemoryOnly tables get none
    // anyway, unless the stem is PosModeTempTicket.
    NoDataSource = 8,
    // Makes only the in-memory table read-only; the query and provider are created the same way
    // with or without it.
    ReadOnly = 16,
    // Turns on aggregate evaluation for the table. The aggregate fields themselves are added only
    // to the weighing family and StockMovement, near the end of buildCatalogue.
    Totals = 32,
    // Checked inside the field setup, where it hides kHiddenWeighingColumns and every CF…ID
    // column.
    Weighing = 64, // columns of a weighing: captions and hidden columns of the weighing datasets
};

// One row of kChains. A "#" in stem, statement or key is replaced by the custom-field number when
// the entry expands into sixteen chains; the index is passed on unexpanded.
struct ChainEntry {
    const char* stem;
    const char* statement; // nullptr: the code that uses the chain sets it
    // Handed to setIndexFieldNames as written. It must name a column, or, for tables filled by
    // code, a field that buildCatalogue adds later.
    const char* index;     // index field, "" for the statement's order
    // Upper-cased and compared with each upper-cased column name; an empty key leaves every
    // column's provider flags alone.
    const char* key;       // key field: used to find the row, never written
    unsigned flags;
};

// Statement of CarHasUncompleteWeights. It selects weighings where either weight is missing,
// left-joined to their truck so that a weighing without a truck still appears. It joins the plate
// and ticket number around a literal text into one 68-character value, and gives the hours from
// the first weight date (or the second, when the first is null) to now.
const char* const kUncompleteWeights =
    "Select trk.TRKID, wh.USRID, trk.TRKPLATE, wh.TBLID, wh.TICKETNUMBER,\n"
    "  CAST(trk.TRKPLATE || ' بطاقة ' || wh.TICKETNUMBER AS VARCHAR(68)) as PLATEWTICKET,\n"
    "  CAST(DATEDIFF(HOUR FROM COALESCE(wh.FirstWeightDateTime, wh.SecondWeightDateTime) TO CURRENT_TIMESTAMP)"
    " AS BIGINT) as HOURDIFF\n"
    "from tblWeights wh left join tblTrucks trk on wh.TrkId = trk.TrkId\n"
    "where  (wh.SecondWeight is NULL or wh.FirstWeight is Null) \n";

// The chains in the module's component order. The custom-field chains are expanded from the
// one "CustomField#" entry.
const ChainEntry kChains[] = {
    {"CompaniesTable", "Select * from tblCompanies order by Name", "Name", "CMPID", Provided},
    {"Drivers", "Select * from tblDrivers Order by Name", "Name", "DRVID", Provided},
    {"Trucks", "Select * from tblTrucks", "TrkPlate", "TRKID", Provided},
    {"Products", "Select * from tblProducts order by Name", "Name", "PRDID", Provided},
    {"Warehouses", "Select* from tblWarehouses order by Name", "Name", "WHSID", Provided},
    {"TruckTypes", "Select * from tblTruckType", "TruckType", "", Provided},
    {"MaterialDiscountClass", "Select * from MaterialDiscountClass", "ClassName", "", Provided},
    {"CustomField#", "Select * from tblCustomField# order by FieldValue", "FieldValue", "CF#ID", Provided},
    {"RFIDsTable", "Select * from tblRFIDs", "RID", "RID", Provided},
    {"IpcTable", "Select * from tblPCs", "", "PCID", Provided},
    {"Users", "Select * from tblusers", "", "USRID", Provided},
    {"ConfigTable", "select * from tblConfig", "", "CNFGID", Provided | NoDataSource},
    {"DayNotes", "Select * from  DayNotes order by NoteDate", "", "DAYNOTESID", Provided},
    {"BackupFields", "Select * from tblBackupFields", "", "BFID", Provided},
    {"StockMovement", "Select * from tblStockMovement order by MovementDate", "", "SMID", Provided | Totals},
    {"DeletedTickets", "Select * from DeletedWeights", "", "", Provided | ReadOnly},
    {"WeightsTable", "Select * from tblWeights where TicketNumber = -100", "", "TBLID", Provided | Weighing},
    {"DailyReport", "Select * from tblWeightsCopy \norder by Prdid, FirstWeightDateTime", "", "TBLID",
     Provided | Totals | Weighing},
    {"DailyReportReadOnly", "Select * from tblWeights\norder by Prdid, FirstWeightDateTime", "", "",
     Provided | ReadOnly | Totals | Weighing},
    {"CarHasUncompleteWeights", kUncompleteWeights, "TrkPlate", "TBLID", Provided},
    {"SummaryReport",
     "Select prdID, cmpID, Sum(ABS(COALESCE(NetWeight, 0))), Count(1) from tblWeights \n\ngroup by prdID, cmpID", "",
     "", Provided | ReadOnly},
    {"PaymentsData", "Select * from tblWeights\norder by Prdid, FirstWeightDateTime", "", "", Provided | Weighing},
    {"CloudUnsync", "Select * from tblWeights\norder by Prdid, FirstWeightDateTime", "", "",
     Provided | ReadOnly | Totals | NoDataSource | Weighing},
    {"POSMultiPendingTickets", "Select * from tblWeights where SubComplete = 0 order by tblID DESC ", "", "",
     Provided | Weighing},
    {"PosSubWeightsTemp", "Select * from tblSubWeights where tblID = :tblID order by prdID", "", "",
     Provided | Weighing},
    {"PosSubRepWeightsTemp", "Select * from tblSubWeights where tblID = :tblID order by prdID", "", "",
     Provided | Weighing},
    {"ImportData", nullptr, "", "", Provided | NoDataSource},
    {"Snapshots", "Select * from tblSnapshots where tblID = :tblID", "", "", QueryOnly},
    {"CloudUnSynvSnapshots",
     "Select snp.* from tblSnapshots as snp, tblWeights as wght where snp.Sync = 0 and wght.Sync = 1 and snp.tblID = "
     "wght.tblID",
     "", "", QueryOnly},
    {"CloudUnSyncDeleted", nullptr, "", "", QueryOnly},
    {"TempQuery", nullptr, "", "", QueryOnly},
    {"PosModeTempTicket", nullptr, "", "", MemoryOnly | Totals | Weighing},
    {"WeightsTableLookups", nullptr, "", "", MemoryOnly | NoDataSource | Weighing},
    {"DiscountTypes", nullptr, "DiscountType", "", MemoryOnly | NoDataSource},
    {"DumpAutoCompleteField", nullptr, "", "", MemoryOnly | NoDataSource},
    {"EnabledStatus", nullptr, "", "", MemoryOnly | NoDataSource},
    {"ValidityTypes", nullptr, "", "", MemoryOnly | NoDataSource},
    {"StockMovementTypes", nullptr, "", "", MemoryOnly | NoDataSource},
    {"BackupFieldType", nullptr, "", "", MemoryOnly | NoDataSource},
    {"StockMovementNature", nullptr, "MovementNature", "", MemoryOnly | NoDataSource},
};

// The columns of tblWeights in their order, with the types of the schema.
struct ColumnDef {
    // Column name as the schema spells it; the two code-filled tables are matched against it
    // case-insensitively.
    const char* name;
    FieldType type;
    // Length for string and fixed-char types; 0 where the type has none.
    int size;
};
// Gives the types and sizes for the two tables filled by code. WeightsTableLookups takes its
// columns in this order; PosModeTempTicket takes them in kPosTicketColumns' order.
const ColumnDef kWeightColumns[] = {
    {"TBLID", FieldType::Integer, 0},
    {"TICKETNUMBER", FieldType::Integer, 0},
    {"WEIGHTDATETIME", FieldType::DateTime, 0},
    {"FIRSTWEIGHT", FieldType::Float, 0},
    {"FIRSTWEIGHTDATETIME", FieldType::DateTime, 0},
    {"SECONDWEIGHT", FieldType::Float, 0},
    {"SECONDWEIGHTDATETIME", FieldType::DateTime, 0},
    {"NETWEIGHT", FieldType::Float, 0},
    {"UNIT", FieldType::String, 2},
    {"PRICE", FieldType::Float, 0},
    {"CARGOCOUNT", FieldType::Float, 0},
    {"PRODUCTUNITPRICE", FieldType::Float, 0},
    {"PRODUCTTOTALPRICE", FieldType::Float, 0},
    {"FIRSTWEIGHTRECORDED", FieldType::FixedChar, 1},
    {"SECONDWEIGHTRECORDED", FieldType::FixedChar, 1},
    {"ONETIMEONLY", FieldType::FixedChar, 1},
    {"RECORDSAVETYPE", FieldType::Integer, 0},
    {"TRKID", FieldType::Integer, 0},
    {"DRVID", FieldType::Integer, 0},
    {"CMPID", FieldType::Integer, 0},
    {"PRDID", FieldType::Integer, 0},
    {"WHSID", FieldType::Integer, 0},
    {"USRID", FieldType::Integer, 0},
    {"PCID", FieldType::Integer, 0},
    {"PCID_FIRST", FieldType::Integer, 0},
    {"PCID_SECOND", FieldType::Integer, 0},
    {"USRID_FIRST", FieldType::Integer, 0},
    {"USRID_SECOND", FieldType::Integer, 0},
    {"CF1ID", FieldType::Integer, 0},
    {"CF2ID", FieldType::Integer, 0},
    {"CF3ID", FieldType::Integer, 0},
    {"CF4ID", FieldType::Integer, 0},
    {"CF5ID", FieldType::Integer, 0},
    {"CF6ID", FieldType::Integer, 0},
    {"CF7ID", FieldType::Integer, 0},
    {"CF8ID", FieldType::Integer, 0},
    {"WEIGHTDISCOUNT", FieldType::Float, 0},
    {"WEIGHTDISCOUNTTYPE", FieldType::String, 10},
    {"CF9ID", FieldType::Integer, 0},
    {"CF10ID", FieldType::Integer, 0},
    {"CF11ID", FieldType::Integer, 0},
    {"CF12ID", FieldType::Integer, 0},
    {"CF13ID", FieldType::Integer, 0},
    {"CF14ID", FieldType::Integer, 0},
    {"CF15ID", FieldType::Integer, 0},
    {"CF16ID", FieldType::Integer, 0},
    {"NOTES", FieldType::String, 500},
    {"TRUCKNOTES", FieldType::String, 500},
    {"RFID", FieldType::String, 50},
    {"POSWEIGHTINTWOSTEPS", FieldType::SmallInt, 0},
    {"RFIDREADERINDEX", FieldType::Integer, 0},
    {"SYNC", FieldType::SmallInt, 0},
    {"SUBCOMPLETE", FieldType::SmallInt, 0},
    {"TICKETPAYED", FieldType::SmallInt, 0},
    {"MDCID", FieldType::Integer, 0},
    {"NETWEIGHTBEFOREDISCOUNT", FieldType::Float, 0},
    {"STOCKMOVEMENTNATURE", FieldType::SmallInt, 0},
    {"TTID", FieldType::Integer, 0},
    {"PRINTDATETIME", FieldType::DateTime, 0},
};

// Columns of the temporary POS ticket (names as the POS screens use them).
const char* const kPosTicketColumns[] = {
    "TICKETNUMBER",
    "RECORDSAVETYPE",
    "WEIGHTDATETIME",
    "FIRSTWEIGHT",
    "FIRSTWEIGHTDATETIME",
    "SECONDWEIGHT",
    "SECONDWEIGHTDATETIME",
    "WEIGHTDISCOUNT",
    "WEIGHTDISCOUNTTYPE",
    "NETWEIGHT",
    "UNIT",
    "PRICE",
    "PRODUCTUNITPRICE",
    "PRODUCTTOTALPRICE",
    "CARGOCOUNT",
    "FIRSTWEIGHTRECORDED",
    "SECONDWEIGHTRECORDED",
    "ONETIMEONLY",
    "TRKID",
    "DRVID",
    "CMPID",
    "PRDID",
    "WHSID",
    "USRID",
    "PCID",
    "TBLID",
    "NOTES",
    "TRUCKNOTES",
    "CF1ID",
    "CF2ID",
    "CF3ID",
    "CF4ID",
    "CF5ID",
    "CF6ID",
    "CF7ID",
    "CF8ID",
    "CF9ID",
    "CF10ID",
    "CF11ID",
    "CF12ID",
    "CF13ID",
    "CF14ID",
    "CF15ID",
    "CF16ID",
    "PCID_FIRST",
    "PCID_SECOND",
    "USRID_FIRST",
    "USRID_SECOND",
    "RFID",
    "mdcID",
    "NetWeightBeforeDiscount",
};

// Weights columns left out of WeightsTableLookups. They are compared case-insensitively, so
// "PrintDateTime" removes PRINTDATETIME.
const char* const kNotInWeightsTableLookups[] = {"PrintDateTime",           "SUBCOMPLETE",         "TICKETPAYED",
                                                 "NETWEIGHTBEFOREDISCOUNT", "STOCKMOVEMENTNATURE", "TTID"};

// Captions of data fields; the first matching row wins, so per-dataset rows come first.
struct CaptionEntry {
    // Compared exactly with the expanded chain stem, so a row for one custom-field table must
    // name, for example, CustomField3 rather than CustomField#.
    const char* stem; // "" for every dataset
    // Upper-case, because column names are upper-cased before the comparison.
    const char* field;
    Msg caption;
};
// Example: in DailyReport, FIRSTWEIGHT meets its per-dataset row before the general one and gets
// CapFirstWeightReport; in DailyReportReadOnly it falls through to CapFirstWeight. The tables
// filled by code consult only the general rows.
const CaptionEntry kCaptions[] = {
    {"StockMovement", "TICKETNUMBER", Msg::CapCardNumber},
    {"DailyReport", "FIRSTWEIGHT", Msg::CapFirstWeightReport},
    {"DailyReportReadOnly", "NETWEIGHTBEFOREDISCOUNT", Msg::CapNetBeforeDiscount},
    {"PosSubWeightsTemp", "NETWEIGHTBEFOREDISCOUNT", Msg::CapNetBeforeDiscountSub},
    {"PosSubRepWeightsTemp", "NETWEIGHTBEFOREDISCOUNT", Msg::CapNetBeforeDiscountSub},
    {"DeletedTickets", "TBLID", Msg::CapCardNumber},
    {"SummaryReport", "SUM", Msg::CapSummaryWeight},
    {"SummaryReport", "COUNT", Msg::CapSummaryCount},
    {"", "TICKETNUMBER", Msg::CapTicketNumber},
    {"", "RECORDSAVETYPE", Msg::CapSaveType},
    {"", "FIRSTWEIGHT", Msg::CapFirstWeight},
    {"", "FIRSTWEIGHTDATETIME", Msg::CapFirstWeightDate},
    {"", "SECONDWEIGHT", Msg::CapSecondWeight},
    {"", "SECONDWEIGHTDATETIME", Msg::CapSecondWeightDate},
    {"", "NETWEIGHT", Msg::CapNetWeight},
    {"", "WEIGHTDISCOUNT", Msg::CapWeightDiscount},
    {"", "UNIT", Msg::CapUnit},
    {"", "PRODUCTUNITPRICE", Msg::CapProductUnitPrice},
    {"", "PRODUCTTOTALPRICE", Msg::CapProductTotalPrice},
    {"", "PRICE", Msg::CapPrice},
    {"", "CARGOCOUNT", Msg::CapCargoCount},
    {"", "NOTES", Msg::CapNotes},
    {"", "TRUCKNOTES", Msg::CapTruckNotes},
    {"", "CLASSNAME", Msg::CapClassName},
    {"", "DISCOUNTPERCENT", Msg::CapDiscountPercent},
    {"", "DISCOUNTAMOUNT", Msg::CapDiscountAmount},
    {"", "FIELDTITLE", Msg::CapFieldTitle},
    {"", "DELETEDDATE", Msg::CapDeletedDate},
    {"", "MOVEMENTDATE", Msg::CapMovementDate},
    {"", "STOCKADD", Msg::CapStockAdd},
    {"", "STOCKREMOVE", Msg::CapStockRemove},
    {"", "DESCRIPTION", Msg::CapDescription},
};

// Columns hidden in the weighing datasets: keys, references, the three flags and two more;
// the net weight is shown through clcNetWeight.
const char* const kHiddenWeighingColumns[] = {
    "TBLID",
    "TBLSUBID",
    "TRKID",
    "DRVID",
    "CMPID",
    "PRDID",
    "WHSID",
    "USRID",
    "PCID",
    "PCID_FIRST",
    "PCID_SECOND",
    "USRID_FIRST",
    "USRID_SECOND",
    "MDCID",
    "TTID",
    "FIRSTWEIGHTRECORDED",
    "SECONDWEIGHTRECORDED",
    "ONETIMEONLY",
    "WEIGHTDATETIME",
    "WEIGHTDISCOUNTTYPE",
    "NETWEIGHT",
};

// Look-up fields: key column, source chain, source key, result column, caption.
struct LookupDef {
    // Name of the field added to the target dataset. "lkCustomField#" is matched unexpanded here
    // and then turned into sixteen fields.
    const char* name;
    // Key column in the target dataset, with "#" replaced per custom field.
    const char* key;
    // Stem of the chain that supplies the rows. It is looked up through chain(), so a misspelt
    // stem throws while the catalogue is built.
    const char* source;
    const char* sourceKey;
    // Column of the source that the look-up field shows; kLookupOverrides can swap it for one
    // dataset.
    const char* result;
    // Stored as int so that -1 can mean no caption; the field then keeps the label addLookupField
    // gave it.
    int caption; // a Msg, or -1 for none
};
// Several rows share a key and source and differ only in the column shown. For example,
// lkCompanyAddress and lkCompanyPhone both read CompaniesTable by CMPID.
const LookupDef kLookups[] = {
    {"lkCompanyName", "CMPID", "CompaniesTable", "CMPID", "NAME", int(Msg::CapCompanyName)},
    {"lkDriverName", "DRVID", "Drivers", "DRVID", "NAME", int(Msg::CapDriverName)},
    {"lkTruckPalet", "TRKID", "Trucks", "TRKID", "TRKPLATE", int(Msg::CapTruckPlate)},
    {"lkTruckType", "TTID", "TruckTypes", "TTID", "TRUCKTYPE", int(Msg::CapTruckType)},
    {"lkProductName", "PRDID", "Products", "PRDID", "NAME", int(Msg::CapProductName)},
    {"lkWareHouseName", "WHSID", "Warehouses", "WHSID", "NAME", int(Msg::CapWarehouseName)},
    {"lkClassName", "MDCID", "MaterialDiscountClass", "MDCID", "CLASSNAME", int(Msg::CapClassName)},
    {"lkScaleName", "PCID", "IpcTable", "PCID", "SCALENAME", int(Msg::CapScaleName)},
    {"lkUserName", "USRID", "Users", "USRID", "USERNAME", int(Msg::CapUser)},
    {"lkCustomField#", "CF#ID", "CustomField#", "CF#ID", "FIELDVALUE", -1},
    {"lkCompanyAddress", "CMPID", "CompaniesTable", "CMPID", "ADDRESS", -1},
    {"lkCompanyPhone", "CMPID", "CompaniesTable", "CMPID", "PHONE", -1},
    {"lkCompanyVatNumber", "CMPID", "CompaniesTable", "CMPID", "VATNUMBER", -1},
    {"lkClientCode", "CMPID", "CompaniesTable", "CMPID", "CODE", -1},
    {"lkTruckNotes", "TRKID", "Trucks", "TRKID", "NOTES", -1},
    {"lkProduct", "PRDID", "Products", "PRDID", "NAME", int(Msg::CapProductName)},
    {"lkCompany", "CMPID", "CompaniesTable", "CMPID", "NAME", int(Msg::CapCompanyName)},
    {"lkWarehouse", "WHSID", "Warehouses", "WHSID", "NAME", int(Msg::CapWarehouseName)},
    {"lkMovementType", "MOVMENTTYPE", "StockMovementTypes", "mtID", "MovementType", int(Msg::CapMovementType)},
    {"lkPosVisible", "POSVISIBLE", "EnabledStatus", "stID", "Status", -1},
    {"lkLockTare", "LOCKTARE", "EnabledStatus", "stID", "Status", -1},
    {"lkEnabled", "ENABLED", "EnabledStatus", "stID", "Status", -1},
    {"lkValidityType", "VALIDITYTYPE", "ValidityTypes", "vtID", "ValidityType", -1},
    {"lkUseAutoComplete", "USEAUTOCOMPLETE", "DumpAutoCompleteField", "id", "Text", -1},
    {"lkFieldType", "FIELDTYPE", "BackupFieldType", "id", "Text", -1},
};

// Which datasets carry which look-ups. "q:" reads the source chain's query, otherwise its
// in-memory table; "#" expands to the sixteen custom fields. Per-dataset captions and result
// columns are in kLookupOverrides.
struct LookupUse {
    // Split on spaces. "CustomField#" here expands into all sixteen custom-field tables, and each
    // receives the same look-ups.
    const char* stems; // space-separated datasets
    // The "q:" prefix belongs to each item, not to the whole list. In DailyReportReadOnly, only
    // lkCompanyName reads the CompaniesTable query; the other look-ups read in-memory tables.
    const char* lookups;
};
// Every dataset named here must have an in-memory table. A look-up name that is missing from
// kLookups makes buildCatalogue throw.
const LookupUse kLookupUses[] = {
    {"CompaniesTable Drivers Products Warehouses CustomField#", "lkPosVisible"},
    {"Trucks", "lkLockTare lkPosVisible lkTruckType"},
    {"RFIDsTable", "lkValidityType lkEnabled"},
    {"BackupFields", "lkUseAutoComplete lkFieldType"},
    {"StockMovement", "lkProductName lkMovementType lkWarehouse lkUserName"},
    {"DeletedTickets", "lkUserName"},
    {"SummaryReport", "lkProduct lkCompany"},
    {"DailyReport", "lkCompanyName lkDriverName lkTruckPalet lkProductName lkWareHouseName lkScaleName lkUserName"},
    {"DailyReportReadOnly", "q:lkCompanyName lkDriverName lkTruckPalet lkTruckType lkProductName lkWareHouseName "
                            "lkClassName lkScaleName lkUserName lkCustomField#"},
    {"PaymentsData CloudUnsync", "q:lkCompanyName lkDriverName lkTruckPalet lkProductName lkWareHouseName lkScaleName "
                                 "lkUserName lkCustomField#"},
    {"PosModeTempTicket", "q:lkCompanyName lkDriverName lkTruckPalet lkProductName lkWareHouseName lkScaleName "
                          "lkUserName lkCustomField# lkClassName"},
    {"WeightsTableLookups", "q:lkCompanyName q:lkCompanyAddress q:lkCompanyPhone q:lkCompanyVatNumber q:lkClientCode "
                            "q:lkDriverName q:lkTruckPalet q:lkTruckNotes q:lkProductName q:lkWareHouseName "
                            "q:lkCustomField# lkClassName lkScaleName lkUserName"},
    {"PosSubWeightsTemp PosSubRepWeightsTemp", "q:lkCompanyName q:lkDriverName q:lkTruckPalet q:lkProductName "
                                               "q:lkWareHouseName q:lkCustomField# lkClassName"},
};

// Per-dataset changes, applied after a look-up's definition has been found. Rows are matched on
// the stem and on the expanded look-up name.
struct LookupOverride {
    const char* stem;
    const char* lookup;
    // -1 keeps the definition's caption, which may itself be -1.
    int caption;        // a Msg, or -1 to keep
    const char* result; // nullptr to keep
};
// Example: DeletedTickets' lkUserName shows FULLNAME with CapUserName instead of USERNAME with
// CapUser. StockMovement's lkUserName shows FULLNAME but keeps CapUser.
const LookupOverride kLookupOverrides[] = {
    {"DailyReport", "lkCompanyName", int(Msg::CapCompanyNameReport), nullptr},
    {"DailyReport", "lkDriverName", int(Msg::CapDriverNameReport), nullptr},
    {"PosModeTempTicket", "lkDriverName", int(Msg::CapDriverNameReport), nullptr},
    {"PosModeTempTicket", "lkClassName", int(Msg::CapLoadClass), nullptr},
    {"WeightsTableLookups", "lkClassName", int(Msg::CapLoadClass), nullptr},
    {"StockMovement", "lkUserName", -1, "FULLNAME"},
    {"DeletedTickets", "lkUserName", int(Msg::CapUserName), "FULLNAME"},
};

// Every '#' in the text becomes the number, so "lkCustomField#" yields lkCustomField1 through
// lkCustomField16, in that order.
QStringList expandCustom(const QString& text)
{
    // Text without '#' comes back unchanged, as a one-element list.
    if (!text.contains(QLatin1Char('#'))) {
        return {text};
    }
    QStringList out;
    // The count of sixteen is fixed here and matches the CF1ID to CF16ID columns of
    // kWeightColumns.
    for (int i = 1; i <= 16; ++i) {
        // Copied first, because QString::replace changes the string it is called on.
        QString t = text;
        out << t.replace(QLatin1Char('#'), QString::number(i));
    }
    return out;
}

// The three datasets that receive the buy, sell and price fields and their totals. PaymentsData
// shares clcNetWeight with them but is excluded here.
bool isWeighingFamily(const QString& stem)
{
    return stem == QLatin1String("DailyReport") || stem == QLatin1String("DailyReportReadOnly") ||
           stem == QLatin1String("PosModeTempTicket");
}

} // namespace

// Creates every chain from kChains, then adds the fields of the code-filled tables, then the
// look-up fields, then the calculated and aggregate fields. Look-ups come after all chains exist
// because they reach other chains by stem. Throws DatabaseError on an unknown stem or look-up
// name.
void TFirebirdDataModule::buildCatalogue()
{
    // Discards the chains of any earlier build together with their components. References handed
    // out earlier by chain() or the accessors no longer point to live chains.
    m_chains.clear();
    QHash<QString, unsigned> flagsOf;
    for (const ChainEntry& e : kChains) {
        const QStringList stems = expandCustom(QString::fromUtf8(e.stem));
        // n counts the stems from 0; an entry that did not expand runs once, with n = 0.
        for (int n = 0; n < stems.size(); ++n) {
            auto c = std::make_unique<Chain>();
            c->stem = stems[n];
            const QString number = QString::number(n + 1);
            // Replaces '#' only when the entry expanded. For the CustomField# entry with n = 2,
            // the statement becomes "Select * from tblCustomField3 order by FieldValue" and the
            // key becomes CF3ID.
            auto expand = [&](const char* text) {
                QString t = QString::fromUtf8(text);
                return stems.size() > 1 ? t.replace(QLatin1Char('#'), number) : t;
            };
            // The query is bound to DBConnection. Its rows object is what "q:" look-ups read.
            if (e.flags & (Provided | QueryOnly)) {
                c->query = std::make_unique<sql::SqlQuery>(DBConnection);
                // Chains with a null statement, such as ImportData and TempQuery, get their SQL
                // from the code that uses them.
                if (e.statement) {
                    c->query->setSql(expand(e.statement));
                }
                c->rows = std::make_unique<sql::QueryLookupSource>(*c->query);
            }
            if (e.flags & (Provided | MemoryOnly)) {
                // clientDataSet() strips this "cds" prefix to find the chain again.
                c->dataSet = std::make_unique<ClientDataSet>(QStringLiteral("cds") + c->stem);
                c->dataSet->setIndexFieldNames(QString::fromUtf8(e.index));
                // ReadOnly and Totals map straight onto the table's settings.
                c->dataSet->setReadOnly(e.flags & ReadOnly);
                c->dataSet->setAggregatesActive(e.flags & Totals);
            }
            // Provided also passes both earlier tests, so the query and the table exist here.
            // provider() looks providers up by this "dsp" name.
            if (e.flags & Provided) {
                c->provider = std::make_unique<sql::DataSetProvider>(*c->query, QStringLiteral("dsp") + c->stem);
                c->dataSet->setProvider(c->provider.get());
            }
            // QueryOnly chains have no table and so get no source. Among MemoryOnly tables only
            // PosModeTempTicket gets one, and NoDataSource removes it from provided chains such as
            // ConfigTable.
            if (c->dataSet && !(e.flags & NoDataSource) &&
                (e.flags & Provided || c->stem == QLatin1String("PosModeTempTicket"))) {
                // Users is the one exception to "ds" + stem. dataSource() compares names exactly,
                // so this source answers only to "dsUSers".
                c->dataSourceName =
                    c->stem == QLatin1String("Users") ? QStringLiteral("dsUSers") : QStringLiteral("ds") + c->stem;
                c->dataSource = std::make_unique<sql::DataSource>(c->dataSet.get());
            }
            // Field properties of the statement's columns.
            if (c->dataSet) {
                // Copied into the setup, so each chain's setup keeps its own stem, key and flag
                // after the loop moves on.
                const QString stem = c->stem;
                // Expanded and upper-cased to match the upper-cased column names below.
                const QString key = expand(e.key).toUpper();
                const bool weighing = e.flags & Weighing;
                c->dataSet->setFieldSetup([stem, key, weighing](Field& f) {
                    // Upper-cased so the upper-case tables below match whatever case the statement
                    // returns.
                    const QString name = f.fieldName().toUpper();
                    // Stops at the first matching row, which is why the per-dataset rows precede
                    // the general ones.
                    for (const CaptionEntry& ce : kCaptions) {
                        const QLatin1String s(ce.stem);
                        if ((s.isEmpty() || s == stem) && name == QLatin1String(ce.field)) {
                            f.setDisplayLabel(common::message(ce.caption));
                            break;
                        }
                    }
                    // A column spelt MOVMENTTYPE is hidden in every dataset. In StockMovement, the
                    // lkMovementType look-up shows its value instead.
                    if (name == QLatin1String("MOVMENTTYPE")) {
                        f.setDisplayLabel(QStringLiteral("MOVEMENTTYPE"));
                        f.setVisible(false);
                    }
                    // Only chains with the Weighing flag get this; other datasets keep their
                    // reference columns visible.
                    if (weighing) {
                        for (const char* hidden : kHiddenWeighingColumns) {
                            if (name == QLatin1String(hidden)) {
                                f.setVisible(false);
                            }
                        }
                        // Covers CF1ID through CF16ID without listing them.
                        if (name.startsWith(QLatin1String("CF")) && name.endsWith(QLatin1String("ID"))) {
                            f.setVisible(false);
                        }
                    }
                    // Example: Trucks' key TRKID gets InWhere and InKey. An entry with an empty
                    // key, such as DeletedTickets, changes no column's flags.
                    if (!key.isEmpty() && name == key) {
                        // The key finds the row and is never written; the cards' key is not even compared.
                        f.setProviderFlags(key == QLatin1String("RID") ? 0 : sql::InWhere | sql::InKey);
                    }
                });
            }
            flagsOf.insert(c->stem, e.flags);
            m_chains.push_back(std::move(c));
        }
    }

    // Fields of the tables filled by code.
    {
        // Dereferenced without a check: both tables come from MemoryOnly entries, and chain()
        // throws rather than returning when a stem is missing.
        ClientDataSet& pos = *chain(QStringLiteral("PosModeTempTicket")).dataSet;
        // Follows kPosTicketColumns' order and spelling, and takes type and size from the schema
        // row matched case-insensitively, so "mdcID" gets MDCID's integer type. A name with no
        // schema row gets no field.
        for (const char* col : kPosTicketColumns) {
            const QString name = QString::fromLatin1(col);
            for (const ColumnDef& def : kWeightColumns) {
                if (name.compare(QLatin1String(def.name), Qt::CaseInsensitive) == 0) {
                    pos.addDataField(name, def.type, def.size);
                }
            }
        }
        ClientDataSet& lookups = *chain(QStringLiteral("WeightsTableLookups")).dataSet;
        // Keeps the schema order. Its one rename, MDCID to mdcID, is why the look-up key is
        // renamed for this table further down.
        for (const ColumnDef& def : kWeightColumns) {
            const QString name = QString::fromLatin1(def.name);
            bool skip = false;
            for (const char* s : kNotInWeightsTableLookups) {
                // Case-insensitive test against every excluded name; a single match is enough to
                // skip the column.
                skip = skip || name.compare(QLatin1String(s), Qt::CaseInsensitive) == 0;
            }
            if (!skip) {
                lookups.addDataField(name == QLatin1String("MDCID") ? QStringLiteral("mdcID") : name, def.type,
                                     def.size);
            }
        }
        // These fields are added by code, so captions and hiding are applied to them here
        // directly. Only the general caption rows are consulted, never the per-dataset ones.
        for (ClientDataSet* ds : {&pos, &lookups}) {
            for (int i = 0; i < ds->fieldCount(); ++i) {
                Field& f = ds->field(i);
                // Upper-cased so that "mdcID" meets MDCID in kHiddenWeighingColumns and is hidden.
                const QString name = f.fieldName().toUpper();
                for (const CaptionEntry& ce : kCaptions) {
                    if (QLatin1String(ce.stem).isEmpty() && name == QLatin1String(ce.field)) {
                        f.setDisplayLabel(common::message(ce.caption));
                        break;
                    }
                }
                for (const char* hidden : kHiddenWeighingColumns) {
                    if (name == QLatin1String(hidden)) {
                        f.setVisible(false);
                    }
                }
                if (name.startsWith(QLatin1String("CF")) && name.endsWith(QLatin1String("ID"))) {
                    f.setVisible(false);
                }
            }
        }
        // The DiscountType field matches the index field given to this chain in kChains.
        ClientDataSet& discountTypes = *chain(QStringLiteral("DiscountTypes")).dataSet;
        discountTypes.addDataField(QStringLiteral("dsID"), FieldType::Integer);
        discountTypes.addDataField(QStringLiteral("DiscountType"), FieldType::String, 50);
        // Lists of two fields, a key and a text, whose names match the source keys and results in
        // kLookups. For example, EnabledStatus' stID and Status feed lkPosVisible, lkLockTare and
        // lkEnabled.
        const struct {
            const char* stem;
            const char* key;
            const char* text;
            int size;
        } lists[] = {
            {"DumpAutoCompleteField", "id", "Text", 200},  {"EnabledStatus", "stID", "Status", 200},
            {"ValidityTypes", "vtID", "ValidityType", 50}, {"StockMovementTypes", "mtID", "MovementType", 100},
            {"BackupFieldType", "id", "Text", 128},        {"StockMovementNature", "mnID", "MovementNature", 64}};
        // The key is always an Integer; the text is a String of the listed size.
        for (const auto& l : lists) {
            ClientDataSet& ds = *chain(QString::fromLatin1(l.stem)).dataSet;
            ds.addDataField(QString::fromLatin1(l.key), FieldType::Integer);
            ds.addDataField(QString::fromLatin1(l.text), FieldType::String, l.size);
        }
    }

    // Look-up fields.
    for (const LookupUse& use : kLookupUses) {
        // Example: "PaymentsData CloudUnsync" gives two stems that receive the same look-ups.
        const QStringList stems = QString::fromLatin1(use.stems).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& stemPattern : stems) {
            // "CustomField#" becomes CustomField1 to CustomField16; other stems pass through
            // alone.
            for (const QString& stem : expandCustom(stemPattern)) {
                ClientDataSet& ds = *chain(stem).dataSet;
                // Taken by value so the "q:" prefix can be cut off the copy.
                for (QString item : QString::fromLatin1(use.lookups).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                    const bool fromQuery = item.startsWith(QLatin1String("q:"));
                    if (fromQuery) {
                        item = item.mid(2);
                    }
                    // Kept only for a custom-field look-up. It is the name stored in kLookups, and
                    // it tells put() to substitute the number.
                    const QString pattern = item.contains(QLatin1Char('#')) ? item : QString();
                    const QStringList names = expandCustom(item);
                    for (int n = 0; n < names.size(); ++n) {
                        const QString number = QString::number(n + 1);
                        // Example: for lkCustomField# at n = 4, the field is lkCustomField5, with
                        // key CF5ID, source chain CustomField5 and source key CF5ID, and it shows
                        // FIELDVALUE.
                        auto put = [&](const char* t) {
                            QString s = QString::fromLatin1(t);
                            return pattern.isEmpty() ? s : s.replace(QLatin1Char('#'), number);
                        };
                        const LookupDef* def = nullptr;
                        // The loop has no break, so a name repeated in kLookups would resolve to
                        // its last row.
                        for (const LookupDef& d : kLookups) {
                            if (QString::fromLatin1(d.name) == (pattern.isEmpty() ? names[n] : pattern)) {
                                def = &d;
                            }
                        }
                        // Throws out of buildCatalogue part way through, leaving the chains
                        // already built in m_chains.
                        if (!def) {
                            throw sql::DatabaseError(QStringLiteral("No look-up definition for %1").arg(names[n]));
                        }
                        QString result = put(def->result);
                        int caption = def->caption;
                        // Overrides are tested against the expanded name, so an override for a
                        // custom field must name, for example, lkCustomField3 rather than
                        // lkCustomField#.
                        for (const LookupOverride& o : kLookupOverrides) {
                            if (stem == QLatin1String(o.stem) && names[n] == QLatin1String(o.lookup)) {
                                caption = o.caption >= 0 ? o.caption : caption;
                                result = o.result ? QString::fromLatin1(o.result) : result;
                            }
                        }
                        // chain() throws on an unknown source stem.
                        Chain& source = chain(put(def->source));
                        // "q:" reads through the source query's rows object; otherwise the look-up
                        // reads through the source's in-memory table. The chosen pointer is null
                        // when the source chain lacks that part.
                        sql::LookupSource* src = fromQuery ? static_cast<sql::LookupSource*>(source.rows.get())
                                                           : static_cast<sql::LookupSource*>(source.dataSet.get());
                        QString key = put(def->key);
                        // Follows the column that WeightsTableLookups was given as mdcID earlier
                        // in this function.
                        if (stem == QLatin1String("WeightsTableLookups") && key == QLatin1String("MDCID")) {
                            key = QStringLiteral("mdcID");
                        }
                        // Adds to the target dataset the field name, its key column there, the
                        // source, the source key and the column to show.
                        Field& f = ds.addLookupField(names[n], key, src, put(def->sourceKey), result);
                        // -1 leaves the label that addLookupField gave.
                        if (caption >= 0) {
                            f.setDisplayLabel(common::message(Msg(caption)));
                        }
                    }
                }
            }
        }
    }

    // Calculated fields and totals.
    for (const QString& stem : {QStringLiteral("DailyReport"), QStringLiteral("DailyReportReadOnly"),
                                QStringLiteral("PosModeTempTicket"), QStringLiteral("PaymentsData")}) {
        // All four stems are provided or code-filled chains, so each has a table to dereference.
        ClientDataSet& ds = *chain(stem).dataSet;
        // Shown in place of NETWEIGHT, which the weighing datasets hide.
        ds.addCalculatedField(QStringLiteral("clcNetWeight"), FieldType::Float)
            .setDisplayLabel(common::message(Msg::CapNetWeight));
        // PaymentsData stops after the net weight.
        if (!isWeighingFamily(stem)) {
            continue;
        }
        ds.addCalculatedField(QStringLiteral("BuyAmount"), FieldType::Float);
        ds.addCalculatedField(QStringLiteral("SellAmount"), FieldType::Float);
        // clcDummyPrice is the field that the price total below sums.
        ds.addCalculatedField(QStringLiteral("clcDummyPrice"), FieldType::Float, 0, true);
        // DailyReport spells its total sumPrice; the other two datasets spell theirs sumprice.
        ds.addAggregateField(stem == QLatin1String("DailyReport") ? QStringLiteral("sumPrice")
                                                                  : QStringLiteral("sumprice"),
                             QStringLiteral("clcDummyPrice"));
        // Sums PRODUCTTOTALPRICE. All three datasets carry the Totals flag, so their aggregates
        // are active.
        ds.addAggregateField(QStringLiteral("SumProductTotalPrice"), QStringLiteral("PRODUCTTOTALPRICE"));
    }
    // StockMovement also carries Totals, so SumAdd and SumRemove are evaluated. TotalBalance is a
    // calculated field rather than a column.
    ClientDataSet& stock = *chain(QStringLiteral("StockMovement")).dataSet;
    stock.addCalculatedField(QStringLiteral("TotalBalance"), FieldType::Float);
    stock.addAggregateField(QStringLiteral("SumAdd"), QStringLiteral("STOCKADD"));
    stock.addAggregateField(QStringLiteral("SumRemove"), QStringLiteral("STOCKREMOVE"));

    // Deletes through the custom-field definitions' provider are refused.
    chain(QStringLiteral("BackupFields")).provider->setDeletesAllowed(false);
}

// Searches the built chains by exact, case-sensitive stem. The returned reference lives until
// buildCatalogue runs again. It throws rather than returning null, so a misspelt stem fails at
// once.
Chain& TFirebirdDataModule::chain(const QString& stem) const
{
    for (const auto& c : m_chains) {
        if (c->stem == stem) {
            return *c;
        }
    }
    throw sql::DatabaseError(QStringLiteral("The module has no dataset chain %1.").arg(stem));
}

namespace {

// The part of a chain that a component name asks for: prefix + stem, as the weighing
// application names them. A name of another form or a chain without the part is refused with
// what of the module was asked for.
template <typename Part, typename FindChain>
Part& chainPart(const QString& name, QLatin1String prefix, std::unique_ptr<Part> Chain::*part, const char* kind,
                FindChain&& findChain)
{
    // Example: "cdsTrucks" strips to Trucks, while "dsTrucks" fails the prefix test and reaches
    // the throw.
    if (name.startsWith(prefix)) {
        // chain() throws its own message when the stem after the prefix is unknown.
        Chain& c = findChain(name.mid(prefix.size()));
        // A chain without the part falls through to the throw; for example,
        // clientDataSet("cdsSnapshots") on the QueryOnly Snapshots chain.
        if (c.*part) {
            return *(c.*part);
        }
    }
    // Names the kind of part and the full name that was asked for, for example "The module has no
    // query qrDiscountTypes."
    throw sql::DatabaseError(QStringLiteral("The module has no %1 %2.").arg(QLatin1String(kind), name));
}

} // namespace

// The lambda gives the template the module's chain lookup, so an unknown stem throws instead of
// returning null.
sql::ClientDataSet& TFirebirdDataModule::clientDataSet(const QString& name) const
{
    return chainPart(name, QLatin1String("cds"), &Chain::dataSet, "in-memory table",
                     [this](const QString& stem) -> Chain& { return chain(stem); });
}

// buildCatalogue gives queries no name of their own; the "qr" prefix exists only in this lookup.
sql::SqlQuery& TFirebirdDataModule::query(const QString& name) const
{
    return chainPart(name, QLatin1String("qr"), &Chain::query, "query",
                     [this](const QString& stem) -> Chain& { return chain(stem); });
}

// Only Provided chains have providers, so any other stem reaches the throw.
sql::DataSetProvider& TFirebirdDataModule::provider(const QString& name) const
{
    return chainPart(name, QLatin1String("dsp"), &Chain::provider, "provider",
                     [this](const QString& stem) -> Chain& { return chain(stem); });
}

// Unlike the other finders, an unknown name yields nullptr rather than an exception.
sql::DataSource* TFirebirdDataModule::dataSource(const QString& name) const
{
    for (const auto& c : m_chains) {
        if (c->dataSource && c->dataSourceName == name) {
            return c->dataSource.get();
        }
    }
    return nullptr;
}

// Returns the tables in kChains order, with the sixteen custom-field tables in the place of the
// CustomField# entry. QueryOnly chains have no table and are skipped.
std::vector<sql::ClientDataSet*> TFirebirdDataModule::clientDataSets() const
{
    std::vector<sql::ClientDataSet*> out;
    for (const auto& c : m_chains) {
        if (c->dataSet) {
            out.push_back(c->dataSet.get());
        }
    }
    return out;
}

// --- accessors: each returns its component and does nothing else, except where noted ---

sql::ClientDataSet* TFirebirdDataModule::GetCompaniesTableDataSet()
{
    // Like every accessor below, this goes through chain(), so the stem must stay in kChains; the
    // component remains owned by the module.
    return chain(QStringLiteral("CompaniesTable")).dataSet.get();
}
sql::DataSource* TFirebirdDataModule::GetCompaniesTableDataSource()
{
    return chain(QStringLiteral("CompaniesTable")).dataSource.get();
}
sql::ClientDataSet* TFirebirdDataModule::GetDriversTableDataSet()
{
    return chain(QStringLiteral("Drivers")).dataSet.get();
}
sql::DataSource* TFirebirdDataModule::GetDriversTableDataSource()
{
    return chain(QStringLiteral("Drivers")).dataSource.get();
}
sql::ClientDataSet* TFirebirdDataModule::GetTrucksTableDataSet()
{
    return chain(QStringLiteral("Trucks")).dataSet.get();
}
sql::DataSource* TFirebirdDataModule::GetTrucksTableDataSource()
{
    return chain(QStringLiteral("Trucks")).dataSource.get();
}
// Products' table itself is returned only by GetProductsTableDataSet, which also sets up the price
// field.
sql::DataSource* TFirebirdDataModule::GetProductTableDataSource()
{
    return chain(QStringLiteral("Products")).dataSource.get();
}
sql::ClientDataSet* TFirebirdDataModule::GetWarehousesTableDataSet()
{
    return chain(QStringLiteral("Warehouses")).dataSet.get();
}
sql::DataSource* TFirebirdDataModule::GetWarehousesTableDatasource()
{
    return chain(QStringLiteral("Warehouses")).dataSource.get();
}
sql::ClientDataSet* TFirebirdDataModule::GetUsersTableDataSet()
{
    return chain(QStringLiteral("Users")).dataSet.get();
}
sql::DataSource* TFirebirdDataModule::GetUsersTableDataSource()
{
    return chain(QStringLiteral("Users")).dataSource.get();
}
sql::ClientDataSet* TFirebirdDataModule::GetIpcTableDataSet()
{
    return chain(QStringLiteral("IpcTable")).dataSet.get();
}
// ConfigTable is created with NoDataSource, so only its table is offered.
sql::ClientDataSet* TFirebirdDataModule::GetConfigTableDataSet()
{
    return chain(QStringLiteral("ConfigTable")).dataSet.get();
}
sql::ClientDataSet* TFirebirdDataModule::GetDayNotsDataSet()
{
    return chain(QStringLiteral("DayNotes")).dataSet.get();
}
sql::DataSource* TFirebirdDataModule::GetDayNotesDataSource()
{
    return chain(QStringLiteral("DayNotes")).dataSource.get();
}
// The rows come from the kUncompleteWeights statement and are indexed by TrkPlate.
sql::ClientDataSet* TFirebirdDataModule::GetCarsHasUncompleteWeights()
{
    return chain(QStringLiteral("CarHasUncompleteWeights")).dataSet.get();
}

sql::ClientDataSet* TFirebirdDataModule::GetProductsTableDataSet()
{
    // The unit price is shown in the installation's price format and edited with two decimals.
    ClientDataSet* ds = chain(QStringLiteral("Products")).dataSet.get();
    // findField returns null while the table has no such field; in that case one is declared with
    // an unknown type so the formats can still be set.
    Field* f = ds->findField(QStringLiteral("PRODUCTUNITPRICE"));
    if (!f) {
        f = &ds->addDataField(QStringLiteral("PRODUCTUNITPRICE"), FieldType::Unknown); // bound to its column on open
    }
    // Reapplied on every call, so a changed PriceDisplayFormat takes effect the next time the
    // table is asked for.
    f->setDisplayFormat(common::appState().PriceDisplayFormat);
    // Editing always uses two decimals, whatever the display format is.
    f->setEditFormat(QStringLiteral("0.00"));
    return ds;
}

// true gives the editable DailyReport source, built over tblWeightsCopy; false gives the read-only
// DailyReportReadOnly source, built over tblWeights.
sql::DataSource* TFirebirdDataModule::GetDailWeightsReportDataSource(bool IsEditable)
{
    return chain(IsEditable ? QStringLiteral("DailyReport") : QStringLiteral("DailyReportReadOnly")).dataSource.get();
}

} // namespace data
