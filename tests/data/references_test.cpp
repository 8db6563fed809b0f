// Reference data of the module: look-ups by name, duplicate and usage checks, additions through
// the reference datasets and the scale devices, on a database made from the project's schema;
// results are read back over a second connection.

#include "common/error.h"
#include "common/installation.h"
#include "common/messages.h"
#include "data/firebirddatamodule.h"
#include "platform/sql/clientdataset.h"
#include "platform/sql/field.h"
#include "support/recordingpresenter.h"
#include "support/testdatabase.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <functional>

using common::MessageKind;
using common::Msg;
using data::TFirebirdDataModule;
using sql::ClientDataSet;

namespace {

// Path of the database shared by the tests of this file, built from the project's schema under its
// own file name.
QString databasePath()
{
    return testsupport::sharedSchemaDatabase(QStringLiteral("references.fdb"));
}

// Converts UTF-8 literals, so the Arabic names in the cases reach the module unchanged.
QString q(const char* text)
{
    return QString::fromUtf8(text);
}

// Each test runs against two connections to the same database: module is the one under test, while
// other inserts the fixtures and reads results back, so checks see what reached the database
// rather than the module's own datasets.
class ReferenceDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Empties every table the tests write to, so each test starts from no rows regardless of
        // the order the tests run in.
        for (const char* table :
             {"tblWeights", "tblArchWeights", "tblCompanies", "tblDrivers", "tblProducts", "tblWarehouses", "tblRFIDs",
              "tblTrucks", "tblTruckType", "tblPCs", "tblCustomField3", "MaterialDiscountClass"}) {
            exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        }
    }
    void TearDown() override
    {
        // Tests change the process-wide application state and the default locale; both are put
        // back here even when a test stops early.
        common::appState() = savedState;
        QLocale::setDefault(savedLocale);
    }
    void exec(const QString& text) { testsupport::execSql(*other, text); }
    void exec(const char* text) { exec(q(text)); }
    QVariant scalar(const char* text) { return testsupport::scalar(*other, q(text)); }
    int idOf(const char* text) { return scalar(text).toInt(); }

    // Members are built in declaration order and destroyed in reverse, so the saved state is taken
    // before any test code runs and the presenter exists for the whole lifetime of both modules.
    const common::AppState savedState = common::appState();
    // A default-constructed QLocale holds the default locale in force when the fixture is built,
    // which TearDown restores.
    const QLocale savedLocale;
    testsupport::RecordingPresenter presenter;
    std::unique_ptr<TFirebirdDataModule> module = testsupport::connectModule(databasePath());
    std::unique_ptr<TFirebirdDataModule> other = testsupport::connectModule(databasePath());
};

} // namespace

// Name lookups match regardless of Latin letter case, keep other scripts as given, treat quotes
// and statement text as plain characters, and leave the id untouched when nothing matches.
TEST_F(ReferenceDataTest, NameLookupsFoldLatinLettersOnlyAndLeaveTheIdWhenNothingMatches)
{
    exec("INSERT INTO tblCompanies (NAME) VALUES ('acme ltd')");
    exec("INSERT INTO tblCompanies (NAME) VALUES ('O''Brien & Sons')");
    exec("INSERT INTO tblDrivers (NAME) VALUES ('سائق Ali')");
    exec("INSERT INTO tblProducts (NAME) VALUES ('Steel Bar')");
    exec("INSERT INTO tblWarehouses (NAME) VALUES ('North')");
    exec("INSERT INTO tblRFIDs (RFID) VALUES ('ab12cd')");
    exec("INSERT INTO tblTrucks (TRKPLATE) VALUES ('xy-123')");
    exec("INSERT INTO tblPCs (SCALENAME) VALUES ('scale1')");

    using Lookup = std::function<bool(TFirebirdDataModule&, const QString&, int&)>;
    // Each row pairs a lookup with the name to search and a statement that fetches the key the
    // lookup should return, read over the second connection.
    const struct {
        const char* name;
        Lookup lookup;
        const char* given;
        const char* keyOfMatch; // nullptr: no match expected
    } cases[] = {
        {"company, upper case", &TFirebirdDataModule::CompanyExists, "ACME Ltd",
         "select CMPID from tblCompanies where NAME = 'acme ltd'"},
        {"company with a quote", &TFirebirdDataModule::CompanyExists, "o'brien & SONS",
         "select CMPID from tblCompanies where NAME = 'O''Brien & Sons'"},
        {"company, statement text as a name", &TFirebirdDataModule::CompanyExists, "x' or '1'='1", nullptr},
        {"company, other name", &TFirebirdDataModule::CompanyExists, "Acme", nullptr},
        {"driver, Arabic kept", &TFirebirdDataModule::DriverExists, "سائق ALI", "select DRVID from tblDrivers"},
        {"product", &TFirebirdDataModule::ProductExists, "STEEL BAR", "select PRDID from tblProducts"},
        {"warehouse", &TFirebirdDataModule::WarehouseExists, "NORTH", "select WHSID from tblWarehouses"},
        {"card", &TFirebirdDataModule::RFIDExists, "AB12CD", "select RID from tblRFIDs"},
        {"card, other number", &TFirebirdDataModule::RFIDExists, "AB12CE", nullptr},
        {"truck", &TFirebirdDataModule::TruckExists, "XY-123", "select TRKID from tblTrucks"},
        {"scale device", &TFirebirdDataModule::IsScaleDeviceExists, "SCALE1", "select PCID from tblPCs"},
        {"scale device, other name", &TFirebirdDataModule::IsScaleDeviceExists, "Scale2", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 4711 is a marker value: a lookup that finds nothing must leave it as it is.
        int id = 4711;
        const bool found = c.lookup(*module, q(c.given), id);
        EXPECT_EQ(found, c.keyOfMatch != nullptr) << c.name;
        // For a match the id must equal the key fetched over the other connection; otherwise it
        // must still be 4711.
        EXPECT_EQ(id, c.keyOfMatch ? idOf(c.keyOfMatch) : 4711) << c.name;
    }
    // The row whose name is statement text must not have changed the table: both inserted
    // companies remain.
    EXPECT_EQ(scalar("select count(*) from tblCompanies").toInt(), 2);
    EXPECT_TRUE(presenter.messages.isEmpty());
}

// Under the user filter a truck is found only when it belongs to CurrentUserId; the filter takes
// effect only when both UserFilterEnabled and UserFilterApplies are set.
TEST_F(ReferenceDataTest, TruckLookupKeepsToTheCurrentUsersTrucksUnderTheUserFilter)
{
    exec("INSERT INTO tblTrucks (TRKPLATE, USRID) VALUES ('ABC-1', 1)");
    const int truck = idOf("select TRKID from tblTrucks");
    const struct {
        const char* name;
        bool enabled;
        bool applies;
        int user;
        bool found;
    } cases[] = {{"another user's truck under the filter", true, true, 2, false},
                 {"own truck under the filter", true, true, 1, true},
                 {"filter not applying", true, false, 2, true},
                 {"filter off", false, true, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        common::appState().UserFilterEnabled = c.enabled;
        common::appState().UserFilterApplies = c.applies;
        common::appState().CurrentUserId = c.user;
        // -1 is the marker that must survive a lookup that finds nothing.
        int id = -1;
        // The plate is given in lower case while 'ABC-1' is stored, so each found case also
        // exercises the case folding.
        EXPECT_EQ(module->TruckExists(QStringLiteral("abc-1"), id), c.found) << c.enabled << c.applies << c.user;
        EXPECT_EQ(id, c.found ? truck : -1);
    }
}

// With the database closed the scale lookup answers false, leaves the id at 9 and reports the
// fixed CommandFailed text as a single error.
TEST_F(ReferenceDataTest, ScaleLookupFailureShowsTheFixedTextAndAnswersNo)
{
    module->CloseDatabase();
    // Cleared after closing, so only the messages of the lookup itself are counted.
    presenter.messages.clear();
    int id = 9;
    EXPECT_FALSE(module->IsScaleDeviceExists(QStringLiteral("Scale1"), id));
    EXPECT_EQ(id, 9);
    ASSERT_EQ(presenter.messages.size(), 1);
    EXPECT_EQ(presenter.messages[0].text, common::message(Msg::CommandFailed));
    EXPECT_EQ(presenter.messages[0].kind, MessageKind::Error);
}

// Duplicate checks leave out the record being edited; codes and truck types compare without letter
// case, while custom field values and table values compare exactly.
TEST_F(ReferenceDataTest, DuplicateChecksLeaveTheEditedRecordOutAndKeepTheirCaseRules)
{
    exec("INSERT INTO tblCompanies (NAME, CODE) VALUES ('A', 'C-01')");
    exec("INSERT INTO tblProducts (NAME, CODE) VALUES ('P', 'Pr-7')");
    exec("INSERT INTO tblTruckType (TRUCKTYPE) VALUES ('Trailer')");
    exec("INSERT INTO tblCustomField3 (FIELDVALUE) VALUES ('Blue')");
    // Keys are read back over the second connection, since the database assigns them.
    const int company = idOf("select CMPID from tblCompanies");
    const int product = idOf("select PRDID from tblProducts");
    const int type = idOf("select TTID from tblTruckType");
    const int value = idOf("select CF3ID from tblCustomField3");
    TFirebirdDataModule& m = *module;

    // The argument order differs between the checks: isCompanyCodeExists takes the id first, the
    // product and truck type checks take it last.
    const struct {
        const char* name;
        std::function<bool()> check;
        bool duplicate;
    } cases[] = {
        {"company code, own record", [&] { return m.isCompanyCodeExists(company, q("C-01")); }, false},
        {"company code, other record, other case", [&] { return m.isCompanyCodeExists(-1, q("c-01")); }, true},
        {"company code, quote", [&] { return m.isCompanyCodeExists(-1, q("C-01' or '1'='1")); }, false},
        {"product code, own record", [&] { return m.isPorductKeyExists(q("PR-7"), product); }, false},
        {"product code, other record", [&] { return m.isPorductKeyExists(q("PR-7"), product + 1); }, true},
        {"truck type, own record", [&] { return m.TruckTypeExits(q("TRAILER"), type); }, false},
        {"truck type, new record", [&] { return m.TruckTypeExits(q("trailer"), 0); }, true},
        {"custom value, exact",
         [&] { return m.CustomFieldValueExists(q("tblCustomField3"), q("cf3ID"), q("Blue"), 0); }, true},
        {"custom value, other case",
         [&] { return m.CustomFieldValueExists(q("tblCustomField3"), q("cf3ID"), q("blue"), 0); }, false},
        {"custom value, own record",
         [&] { return m.CustomFieldValueExists(q("tblCustomField3"), q("cf3ID"), q("Blue"), value); }, false},
        {"table value, exact", [&] { return m.isTableValueExists(q("tblCompanies"), q("Code"), q("C-01")); }, true},
        {"table value, other case", [&] { return m.isTableValueExists(q("tblCompanies"), q("Code"), q("c-01")); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.check(), c.duplicate) << c.name;
    }
    // Table and column names are accepted in any letter case here; a value without a match gives
    // -1.
    EXPECT_EQ(m.getTablePrimaryKeyOfValue(q("tblcompanies"), q("cmpid"), q("code"), q("C-01")), company);
    EXPECT_EQ(m.getTablePrimaryKeyOfValue(q("tblCompanies"), q("CMPID"), q("CODE"), q("nobody")), -1);
    EXPECT_TRUE(presenter.messages.isEmpty());
}

// The generic checks accept only real columns of user tables: conditions, statements, quoted
// names, system tables and columns of other tables must throw common::Error.
TEST_F(ReferenceDataTest, GenericChecksRefuseNamesThatAreNotTablesOrColumnsOfTheDatabase)
{
    exec("INSERT INTO tblCompanies (NAME, CODE) VALUES ('A', 'C-01')");
    TFirebirdDataModule& m = *module;
    const struct {
        const char* name;
        std::function<void()> call;
    } refused[] = {
        {"table with a condition",
         [&] {
             m.CustomFieldValueExists(q("tblCustomField3 where 1=1 or FieldValue"), q("cf3ID"), q("x"), 0);
         }},
        {"key column of another table",
         [&] {
             m.CustomFieldValueExists(q("tblCustomField3"), q("cf4ID"), q("x"), 0);
         }},
        {"empty table",
         [&] {
             m.isTableValueExists(QString(), q("Code"), q("x"));
         }},
        {"column with a statement",
         [&] {
             m.isTableValueExists(q("tblCompanies"), q("Code = Code; delete"), q("x"));
         }},
        {"system table",
         [&] {
             // RDB$DATABASE exists in every Firebird database, yet it must be refused, so being
             // present in the database is not enough.
             m.isTableValueExists(q("RDB$DATABASE"), q("RDB$DESCRIPTION"), q("x"));
         }},
        {"quoted key",
         [&] {
             // CMPID is a real key of tblCompanies; only the quotes around it make the call fail.
             m.getTablePrimaryKeyOfValue(q("tblCompanies"), q("\"CMPID\""), q("Code"), q("C-01"));
         }},
        {"weighing column with a condition",
         [&] {
             m.canDeleteCustomField(q("cf1ID = 0 or 1"), 1);
         }},
        {"unknown weighing column",
         [&] {
             m.canDeleteCustomField(q("cf17ID"), 1);
         }},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.call(), common::Error) << c.name;
    }
    // FieldHasArchivedTickets behaves differently: an unknown column does not throw but yields
    // false and one error message.
    presenter.messages.clear();
    EXPECT_FALSE(m.FieldHasArchivedTickets(q("Cmpid = Cmpid or 1"), 1));
    ASSERT_EQ(presenter.messages.size(), 1);
    EXPECT_EQ(presenter.messages[0].kind, MessageKind::Error);
    // The table still holds its single row, so the column text ran as no statement.
    EXPECT_EQ(scalar("select count(*) from tblCompanies").toInt(), 1);
}

// CanDelete checks look only at current weighings, while FieldHasArchivedTickets looks only at the
// archive; column names are given in mixed case on purpose.
TEST_F(ReferenceDataTest, UsageChecksCountCurrentWeighingsAndTheArchiveSeparately)
{
    // Every reference of the current weighing is 10, of the archived one 20.
    exec("INSERT INTO tblWeights (TBLID, TICKETNUMBER, CMPID, DRVID, PRDID, TRKID, WHSID, PCID, CF3ID, TTID) "
         "VALUES (1, 1, 10, 10, 10, 10, 10, 10, 10, 10)");
    exec(
        "INSERT INTO tblArchWeights (TBLID_AY, TBLID, TICKETNUMBER, RECORDSAVETYPE, POSWEIGHTINTWOSTEPS, CMPID, "
        "DRVID, PRDID, TRKID, WHSID, PCID, CF3ID, TTID) VALUES ('2025-1', 1, 1, 0, 0, 20, 20, 20, 20, 20, 20, 20, 20)");
    // For each column: 10 is used by a current weighing and cannot be deleted, 20 appears only in
    // the archive and can, and 30 is used nowhere.
    TFirebirdDataModule& m = *module;
    const struct {
        const char* column;
        std::function<bool(int)> canDelete;
    } cases[] = {
        {"Cmpid",
         [&](int id) {
             return m.CanDeleteCompany(id);
         }},
        {"drvid",
         [&](int id) {
             return m.CanDeleteDriver(id);
         }},
        {"prdid",
         [&](int id) {
             return m.CanDeleteProduct(id);
         }},
        {"TrkId",
         [&](int id) {
             return m.CanDeleteTruck(id);
         }},
        {"whsid",
         [&](int id) {
             return m.CanDeleteWarehouse(id);
         }},
        {"pcID",
         [&](int id) {
             return m.CanDeleteScaleDevice(id);
         }},
        {"cf3ID",
         [&](int id) {
             return m.canDeleteCustomField(q("cf3ID"), id);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_FALSE(c.canDelete(10)) << c.column;
        EXPECT_TRUE(c.canDelete(20)) << c.column;
        EXPECT_TRUE(c.canDelete(30)) << c.column;
        EXPECT_TRUE(m.FieldHasArchivedTickets(q(c.column), 20)) << c.column;
        EXPECT_FALSE(m.FieldHasArchivedTickets(q(c.column), 10)) << c.column;
    }
    EXPECT_TRUE(presenter.messages.isEmpty());
}

// Unlike the CanDelete checks, a truck type counts as used by a truck, by a current weighing or by
// an archived one; only an id none of them refers to may go.
TEST_F(ReferenceDataTest, TruckTypeIsKeptWhileATruckOrAnyWeighingRefersToIt)
{
    exec("INSERT INTO tblTrucks (TRKPLATE, TTID) VALUES ('T', 1)");
    exec("INSERT INTO tblWeights (TBLID, TICKETNUMBER, TTID) VALUES (1, 1, 2)");
    exec("INSERT INTO tblArchWeights (TBLID_AY, TBLID, TICKETNUMBER, RECORDSAVETYPE, POSWEIGHTINTWOSTEPS, TTID) "
         "VALUES ('2025-1', 1, 1, 0, 0, 3)");
    EXPECT_FALSE(module->TruckTypeCanBeDeleted(1)); // a truck only
    EXPECT_FALSE(module->TruckTypeCanBeDeleted(2));
    EXPECT_FALSE(module->TruckTypeCanBeDeleted(3)); // the archive only
    EXPECT_TRUE(module->TruckTypeCanBeDeleted(4));
}

// A discount class in use returns true and lists the weighings that refer to it; an unused class
// returns false and leaves the output text unchanged.
TEST_F(ReferenceDataTest, DiscountClassUsageListsTheWeighings)
{
    for (int id : {3, 5, 9}) {
        // TBLID and TICKETNUMBER get the same number here, so the test does not tell which of the
        // two is listed.
        exec(QStringLiteral("INSERT INTO tblWeights (TBLID, TICKETNUMBER, MDCID) VALUES (%1, %1, 4)").arg(id));
    }
    QString used = QStringLiteral("untouched");
    EXPECT_FALSE(module->discount_classification_used(5, used));
    EXPECT_EQ(used, QStringLiteral("untouched"));
    EXPECT_TRUE(module->discount_classification_used(4, used));
    // Three weighings with class 4 give the text "[3,5,9]": the numbers separated by commas,
    // without spaces, inside square brackets.
    EXPECT_EQ(used, QStringLiteral("[3,5,9]"));
}

// Additions store each text exactly as given, record CurrentUserId as USRID and let the database
// assign the key.
TEST_F(ReferenceDataTest, AdditionsStoreTheTextsAsGivenWithTheCurrentUserAndADatabaseKey)
{
    common::appState().CurrentUserId = 7;
    const QString hostile = q("O'Hara\"; delete from tblCompanies; --");
    // The company and driver datasets are opened by the test before adding, unlike the warehouse
    // dataset.
    module->clientDataSet(QStringLiteral("cdsCompaniesTable")).open();
    module->clientDataSet(QStringLiteral("cdsDrivers")).open();
    module->AddNewCompaney(hostile, q("C1"), q("Street 1"), q("111"), q("222"), q("VAT9"));
    module->AddNewDriver(q("سامي"), q("Addr"), q("City"), q("333"), q("444"), q("note"));
    module->AddNewWarehouses(q("Depot"), q("Town"), q("Land")); // opens its dataset itself

    // A single row shows the quote and semicolon in the name were stored as text and ran as no
    // statement.
    EXPECT_EQ(scalar("select count(*) from tblCompanies").toInt(), 1);
    // Joining all columns with '|' checks them in one comparison; in SQL a NULL in any part makes
    // the whole joined value NULL, so a missing column fails the check as well.
    EXPECT_EQ(scalar("select NAME || '|' || CODE || '|' || ADDRESS || '|' || PHONE || '|' || FAX || '|' || VATNUMBER "
                     "|| '|' || USRID from tblCompanies")
                  .toString(),
              hostile + q("|C1|Street 1|111|222|VAT9|7"));
    EXPECT_EQ(scalar("select NAME || '|' || ADDRESS || '|' || CITY || '|' || HPHONE || '|' || WPHONE || '|' || NOTES "
                     "|| '|' || USRID from tblDrivers")
                  .toString(),
              q("سامي|Addr|City|333|444|note|7"));
    EXPECT_EQ(scalar("select NAME || '|' || CITY || '|' || COUNTRY || '|' || USRID from tblWarehouses").toString(),
              q("Depot|Town|Land|7"));
    // The key is checked only to be positive, since the database chooses it.
    EXPECT_GT(idOf("select WHSID from tblWarehouses"), 0);
    EXPECT_TRUE(presenter.messages.isEmpty());
}

TEST_F(ReferenceDataTest, NumbersGivenAsTextFollowTheLocaleAndEmptyLeavesTheColumnNull)
{
    // TearDown restores the default locale afterwards.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    module->clientDataSet(QStringLiteral("cdsTrucks")).open();
    module->clientDataSet(QStringLiteral("cdsProducts")).open();
    module->AddNewTruck(q("EMPTY-1"), q("Make"), q("Model"), QString(), QString(), q("n"), 0, false);
    module->AddNewTruck(q("FULL-1"), q("Make"), q("Model"), q("2015"), q("12500,5"), q("n"), 3, true);
    // AddNewProduct takes the name, the entered total, the unit price and the code in that order,
    // as the checks below read them back.
    module->AddNewProduct(q("Sand"), q("1,5"), QString(), QString());
    module->AddNewProduct(q("Gravel"), QString(), q("20,25"), q("G-1"));
    EXPECT_TRUE(presenter.messages.isEmpty());

    EXPECT_EQ(scalar("select count(*) from tblTrucks where TRKPLATE = 'EMPTY-1' and MANYEAR is null and EMPTYWEIGHT is "
                     "null and TTID is null and LOCKTARE is null")
                  .toInt(),
              1);
    EXPECT_EQ(scalar("select count(*) from tblTrucks where TRKPLATE = 'FULL-1' and MANYEAR = 2015 and EMPTYWEIGHT = "
                     "12500.5 and TTID = 3 and LOCKTARE = 1")
                  .toInt(),
              1);
    EXPECT_EQ(scalar("select count(*) from tblProducts where NAME = 'Sand' and TOTALENTERED = 1.5 and PRODUCTUNITPRICE "
                     "is null and CODE is null")
                  .toInt(),
              1);
    EXPECT_EQ(scalar("select count(*) from tblProducts where NAME = 'Gravel' and TOTALENTERED is null and "
                     "PRODUCTUNITPRICE = 20.25 and CODE = 'G-1'")
                  .toInt(),
              1);
}

// A failed addition reports one error and leaves nothing behind: the dataset is back in Browse
// with no pending change and no record, and the table is still empty over the other connection.
TEST_F(ReferenceDataTest, AFailedAdditionIsReportedAndLeavesNothingBehind)
{
    const struct {
        const char* name;
        const char* dataSet;
        std::function<void(TFirebirdDataModule&)> add;
        const char* table;
    } cases[] = {
        {"number that does not convert", "cdsProducts",
         [](TFirebirdDataModule& m) { m.AddNewProduct(q("Sand"), q("lots"), QString(), QString()); }, "tblProducts"},
        {"year that does not convert", "cdsTrucks",
         [](TFirebirdDataModule& m) {
             m.AddNewTruck(q("T"), QString(), QString(), q("soon"), QString(), QString(), 0, false);
         },
         "tblTrucks"},
        {"name longer than its column", "cdsDrivers",
         [](TFirebirdDataModule& m) {
             // 101 characters, one more than the test name says the column can hold.
             m.AddNewDriver(QString(101, QLatin1Char('x')), QString(), QString(), QString(), QString(), QString());
         },
         "tblDrivers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClientDataSet& ds = module->clientDataSet(q(c.dataSet));
        // The dataset is opened before each addition, and the messages are cleared after opening,
        // so only those of the addition are counted.
        ds.open();
        presenter.messages.clear();
        c.add(*module);
        ASSERT_EQ(presenter.messages.size(), 1) << c.name;
        EXPECT_EQ(presenter.messages[0].kind, MessageKind::Error) << c.name;
        EXPECT_EQ(ds.state(), ClientDataSet::State::Browse) << c.name;
        EXPECT_EQ(ds.changeCount(), 0) << c.name;
        EXPECT_EQ(ds.recordCount(), 0) << c.name;
        EXPECT_EQ(testsupport::scalar(*other, QStringLiteral("select count(*) from %1").arg(q(c.table))).toInt(), 0)
            << c.name;
    }
}

// AddTruckType refuses an empty name with false and adds no record; a valid type only becomes a
// pending change, which reaches the table only through applyUpdates.
TEST_F(ReferenceDataTest, NewTruckTypeWaitsForTheAppliedChanges)
{
    ClientDataSet& types = module->clientDataSet(QStringLiteral("cdsTruckTypes"));
    types.open();
    EXPECT_FALSE(module->AddTruckType(QString(), q("5")));
    EXPECT_EQ(types.recordCount(), 0);
    EXPECT_TRUE(module->AddTruckType(q("Tanker"), q("12.5")));
    EXPECT_EQ(types.changeCount(), 1);
    EXPECT_EQ(scalar("select count(*) from tblTruckType").toInt(), 0);
    // Only after the updates are applied does the row appear over the other connection, with
    // "12.5" stored as 12.5.
    EXPECT_EQ(types.applyUpdates(0), 0);
    EXPECT_EQ(scalar("select count(*) from tblTruckType where TRUCKTYPE = 'Tanker' and TICKETPRICE = 12.5").toInt(), 1);
    EXPECT_TRUE(presenter.messages.isEmpty());
}

// Scale devices are inserted with their new key returned, edited in place and deleted, with every
// setting read back over the other connection.
TEST_F(ReferenceDataTest, ScaleDevicesAreInsertedEditedAndDeleted)
{
    exec("INSERT INTO tblPCs (SCALENAME) VALUES ('older')");
    // The arguments appear in the same order as the columns in the read-back below, from the
    // serial parameters to the two delete settings.
    const int first = module->InsertNewScaleDevice(q("Scale A"), q("9600,N,8,1"), q("COM3"), 6, q("kg"), 100, 1,
                                                   TFirebirdDataModule::wdtPLCTCPIP, q("10.0.0.5"), q("4001"),
                                                   0xFFFFFFFFu, 2, 3, 1, q("5"), 1, 2);
    const int second = module->InsertNewScaleDevice(q("Scale B"), QString(), QString(), 0, q("t"), 0, 0,
                                                    TFirebirdDataModule::wdtIndicator, QString(), QString(), 5u, 0, 0,
                                                    0, QString(), 0, 0);
    ClientDataSet& ds = module->clientDataSet(QStringLiteral("cdsIpcTable"));
    // After the second insert the dataset's current record is the device just added.
    EXPECT_EQ(ds.fieldByName(QStringLiteral("PCID")).asInteger(), second);
    EXPECT_EQ(first, idOf("select PCID from tblPCs where SCALENAME = 'Scale A'"));
    EXPECT_EQ(second, idOf("select PCID from tblPCs where SCALENAME = 'Scale B'"));
    // 0xFFFFFFFFu comes back as -1, the same 32 bits read as a signed number; wdtPLCTCPIP is
    // stored as 3.
    EXPECT_EQ(scalar("select SERIALCOMMPARAMS || '|' || SERIALCOMMPORT || '|' || SEGMENTSCOUNT || '|' || SCALEUNIT || "
                     "'|' || SYNCDELAY || '|' || REVERSREAD || '|' || DEVICETYPE || '|' || HOSTADDRESS || '|' || "
                     "HOSTPORT || '|' || EXTRASETTINGSMASK || '|' || DECIMALPOINTTYPE || '|' || FIXEDDECIMALPOSITION "
                     "|| '|' || SIGNALPROCCESSTYPE || '|' || SIGNALNOISE || '|' || DELETERIGHT || '|' || DELETELEFT "
                     "from tblPCs where SCALENAME = 'Scale A'")
                  .toString(),
              q("9600,N,8,1|COM3|6|kg|100|1|3|10.0.0.5|4001|-1|2|3|1|5|1|2"));
    // Empty host address and port are stored as NULL on insert.
    EXPECT_EQ(scalar("select count(*) from tblPCs where SCALENAME = 'Scale B' and HOSTPORT is null and HOSTADDRESS is "
                     "null and EXTRASETTINGSMASK = 5")
                  .toInt(),
              1);

    // Empty host settings keep what is stored.
    module->EditScaleDevice(first, q("Scale A2"), q("p"), q("COM4"), 6, q("kg"), 100, 1,
                            TFirebirdDataModule::wdtIndicatorEthernet, QString(), QString(), 1u, 2, 3, 1, q("5"), 1, 2);
    // wdtIndicatorEthernet is stored as 4, while the host address and port keep the values from
    // the insert.
    EXPECT_EQ(
        testsupport::scalar(*other, QStringLiteral("select SCALENAME || '|' || DEVICETYPE || '|' || HOSTADDRESS || "
                                                   "'|' || HOSTPORT from tblPCs where PCID = %1")
                                        .arg(first))
            .toString(),
        q("Scale A2|4|10.0.0.5|4001"));

    try {
        // The id is larger than both keys just assigned; editing it must throw before ADD_FAILURE
        // is reached, with the RequiredDataMissing text.
        module->EditScaleDevice(first + second + 100, q("x"), QString(), QString(), 0, QString(), 0, 0,
                                TFirebirdDataModule::wdtIndicator, QString(), QString(), 0u, 0, 0, 0, QString(), 0, 0);
        ADD_FAILURE() << "an unknown device was edited";
    } catch (const common::Error& e) {
        EXPECT_EQ(e.message(), common::message(Msg::RequiredDataMissing));
    }
    // The port "80a" is not a number, so the insert throws and must leave neither a pending change
    // nor a row.
    EXPECT_THROW(module->InsertNewScaleDevice(q("Bad port"), QString(), QString(), 0, QString(), 0, 0,
                                              TFirebirdDataModule::wdtIndicator, QString(), q("80a"), 0u, 0, 0, 0,
                                              QString(), 0, 0),
                 common::Error);
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_EQ(scalar("select count(*) from tblPCs where SCALENAME = 'Bad port'").toInt(), 0);

    // After the delete the older device and Scale A2 remain, and the deleted name is no longer
    // found.
    module->DeleteScaleDevice(second);
    EXPECT_EQ(scalar("select count(*) from tblPCs").toInt(), 2);
    int id = 0;
    EXPECT_FALSE(module->IsScaleDeviceExists(q("scale b"), id));
}
