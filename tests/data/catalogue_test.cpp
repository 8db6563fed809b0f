// The dataset catalogue of the module and the rules bound to its events, on a database made
// from the project's schema; results are read back over a second connection.

#include "common/cipher.h"
#include "common/installation.h"
#include "common/messages.h"
#include "data/firebirddatamodule.h"
#include "platform/sql/clientdataset.h"
#include "platform/sql/databaseerror.h"
#include "platform/sql/datasource.h"
#include "platform/sql/sqlquery.h"
#include "support/recordingpresenter.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

using common::MessageKind;
using common::Msg;
using data::TFirebirdDataModule;
using sql::ClientDataSet;

namespace {

QString databasePath()
{
    // Every connection of the fixture opens the same database file, returned by the support helper
    // for this name.
    return testsupport::sharedSchemaDatabase(QStringLiteral("catalogue.fdb"));
}

using testsupport::execSql;
using testsupport::scalar;

// module is the object under test, and other is a second connection used to seed rows and read
// results back. presenter is declared first, so it exists while the modules are built and is
// destroyed after them.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Since the file is shared, the listed tables are emptied through the second connection,
        // so every test starts with no rows.
        for (const char* table :
             {"tblWeights", "tblWeightsCopy", "tblProducts", "MaterialDiscountClass", "tblBackupFields", "tblTrucks",
              "tblRFIDs", "tblUsers", "tblDrivers", "tblConfig", "tblCompanies"}) {
            execSql(*other, QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        }
    }
    testsupport::RecordingPresenter presenter;
    std::unique_ptr<TFirebirdDataModule> module = testsupport::connectModule(databasePath());
    std::unique_ptr<TFirebirdDataModule> other = testsupport::connectModule(databasePath());
    // An unknown name throws sql::DatabaseError, as the cdsSnapshots check shows, so a misspelt
    // name fails the test.
    ClientDataSet& cds(const char* name) { return module->clientDataSet(QString::fromLatin1(name)); }
};

} // namespace

TEST(CatalogueNamesTest, ChainsCarryTheNamesOfTheWeighingApplication)
{
    TFirebirdDataModule module;
    const struct {
        const char* stem;
        // The data source names are checked exactly as written, including dsUSers. A lookup of
        // dsUsers returns null, so names are matched case by case.
        const char* dataSource; // "" when the chain has none
    } chains[] = {{"CompaniesTable", "dsCompaniesTable"},
                  {"Drivers", "dsDrivers"},
                  {"Trucks", "dsTrucks"},
                  {"CustomField16", "dsCustomField16"},
                  {"Users", "dsUSers"},
                  {"ConfigTable", ""},
                  {"CloudUnsync", ""},
                  {"ImportData", ""},
                  {"PosSubWeightsTemp", "dsPosSubWeightsTemp"},
                  {"CarHasUncompleteWeights", "dsCarHasUncompleteWeights"}};
    for (const auto& c : chains) {
        SCOPED_TRACE(c.stem);
        const QString stem = QString::fromLatin1(c.stem);
        EXPECT_NO_THROW(module.query(QStringLiteral("qr") + stem)) << c.stem;
        EXPECT_NO_THROW(module.provider(QStringLiteral("dsp") + stem)) << c.stem;
        ClientDataSet& ds = module.clientDataSet(QStringLiteral("cds") + stem);
        EXPECT_EQ(ds.provider(), &module.provider(QStringLiteral("dsp") + stem)) << c.stem;
        sql::DataSource* source = module.dataSource(QString::fromLatin1(c.dataSource));
        // *c.dataSource != 0 is true only for a non-empty name, so a chain listed with "" must
        // have no data source.
        EXPECT_EQ(source != nullptr, *c.dataSource != 0) << c.stem;
        if (source) {
            EXPECT_EQ(source->dataSet(), &ds) << c.stem;
        }
    }
    EXPECT_EQ(module.dataSource(QStringLiteral("dsUsers")), nullptr);
    EXPECT_NO_THROW(module.query(QStringLiteral("qrSnapshots")));
    // qrSnapshots has a query but no client dataset, and asking for a missing client dataset
    // throws instead of returning null.
    EXPECT_THROW(module.clientDataSet(QStringLiteral("cdsSnapshots")), sql::DatabaseError);
    EXPECT_EQ(module.dataSource(QStringLiteral("dsPosModeTempTicket"))->dataSet(),
              &module.clientDataSet(QStringLiteral("cdsPosModeTempTicket")));
    // The statement is compared character for character, including the double blank.
    EXPECT_EQ(module.query(QStringLiteral("qrDayNotes")).sql(),
              QStringLiteral("Select * from  DayNotes order by NoteDate"));
    EXPECT_EQ(module.GetDailWeightsReportDataSource(false), module.dataSource(QStringLiteral("dsDailyReportReadOnly")));

    // Only the six lookup lists are open after creation, each with its two rows.
    const struct {
        const char* name;
        const char* textField;
        Msg first;
        Msg second;
    } lists[] = {{"cdsDumpAutoCompleteField", "Text", Msg::No, Msg::Yes},
                 {"cdsEnabledStatus", "Status", Msg::No, Msg::Yes},
                 {"cdsValidityTypes", "ValidityType", Msg::ValidityPermanent, Msg::ValidityTemporary},
                 {"cdsStockMovementTypes", "MovementType", Msg::MovementWeightTicket, Msg::MovementManual},
                 {"cdsBackupFieldType", "Text", Msg::FieldTypeText, Msg::FieldTypeNumber},
                 {"cdsStockMovementNature", "MovementNature", Msg::StockAdd, Msg::StockRemove}};
    // Counting active datasets across the whole catalogue makes the test fail if any dataset other
    // than the six lists is opened at creation.
    int open = 0;
    for (ClientDataSet* ds : module.clientDataSets()) {
        open += ds->isActive() ? 1 : 0;
    }
    EXPECT_EQ(open, 6);
    for (const auto& l : lists) {
        SCOPED_TRACE(l.name);
        ClientDataSet& ds = module.clientDataSet(QString::fromLatin1(l.name));
        // Each list holds code 0 then code 1 in its first field, with texts taken from the message
        // catalogue.
        ASSERT_EQ(ds.recordCount(), 2) << l.name;
        ds.first();
        EXPECT_EQ(ds.field(0).asInteger(), 0);
        EXPECT_EQ(ds.fieldByName(QString::fromLatin1(l.textField)).asString(), common::message(l.first)) << l.name;
        ds.next();
        EXPECT_EQ(ds.field(0).asInteger(), 1);
        EXPECT_EQ(ds.fieldByName(QString::fromLatin1(l.textField)).asString(), common::message(l.second)) << l.name;
    }
}

TEST_F(CatalogueTest, EveryStatementOpensOnTheSchemaAndCloseDatabaseClosesAll)
{
    // These two datasets are given a tblID parameter before the loop opens every dataset.
    cds("cdsPosSubWeightsTemp").setParam(QStringLiteral("tblID"), 1);
    cds("cdsPosSubRepWeightsTemp").setParam(QStringLiteral("tblID"), 1);
    for (ClientDataSet* ds : module->clientDataSets()) {
        if (ds->name() == QLatin1String("cdsImportData")) {
            // cdsImportData is skipped because the code that uses it supplies its statement.
            continue; // its statement is given by the code that uses it
        }
        EXPECT_NO_THROW(ds->open()) << ds->name().toStdString();
        EXPECT_TRUE(ds->isActive()) << ds->name().toStdString();
    }
    // Captions and hidden columns of the weighing datasets.
    ClientDataSet& report = cds("cdsDailyReport");
    EXPECT_EQ(report.fieldByName(QStringLiteral("FIRSTWEIGHT")).displayLabel(),
              common::message(Msg::CapFirstWeightReport));
    EXPECT_EQ(report.fieldByName(QStringLiteral("lkCompanyName")).displayLabel(),
              common::message(Msg::CapCompanyNameReport));
    EXPECT_FALSE(report.fieldByName(QStringLiteral("NETWEIGHT")).isVisible());
    EXPECT_FALSE(report.fieldByName(QStringLiteral("CF3ID")).isVisible());
    EXPECT_EQ(cds("cdsDailyReportReadOnly").fieldByName(QStringLiteral("FIRSTWEIGHT")).displayLabel(),
              common::message(Msg::CapFirstWeight));
    EXPECT_EQ(cds("cdsDeletedTickets").fieldByName(QStringLiteral("lkUserName")).displayLabel(),
              common::message(Msg::CapUserName));
    EXPECT_EQ(cds("cdsSummaryReport").fieldByName(QStringLiteral("SUM")).displayLabel(),
              common::message(Msg::CapSummaryWeight));

    // CloseDatabase must close every dataset and also drop the connection.
    EXPECT_TRUE(module->CloseDatabase());
    for (ClientDataSet* ds : module->clientDataSets()) {
        EXPECT_FALSE(ds->isActive()) << ds->name().toStdString();
    }
    EXPECT_FALSE(module->DBConnection.isConnected());
}

TEST_F(CatalogueTest, DiscountClassChecksBeforePost)
{
    execSql(*other, QStringLiteral("INSERT INTO MaterialDiscountClass (CLASSNAME, DISCOUNTPERCENT) VALUES ('Wet', 5)"));
    ClientDataSet& ds = cds("cdsMaterialDiscountClass");
    ds.open();
    // The two captions are joined by a comma with no blank and put into the EnterOneOfFields text.
    // The literal check below pins the result.
    const QString both =
        common::message(Msg::EnterOneOfFields)
            .arg(common::message(Msg::CapDiscountPercent) + QLatin1Char(',') + common::message(Msg::CapDiscountAmount));
    const struct {
        const char* name; // nullptr: NULL
        QVariant percent;
        QVariant amount;
        QString message; // empty: posted
    } cases[] = {
        {nullptr, 5, {}, common::message(Msg::EnterFieldValue).arg(common::message(Msg::CapClassName))},
        {"wET", 5, {}, common::message(Msg::ValueAlreadyEntered).arg(QStringLiteral("wET"))},
        {"Dry", 5, 10, both},
        {"Dry", {}, {}, both},
        {"Dry", {}, 10, {}},
    };
    EXPECT_EQ(common::message(Msg::EnterFieldValue).arg(common::message(Msg::CapClassName)),
              QStringLiteral("أدخل قيمة الحقل \"التصنيف\""));
    EXPECT_EQ(both, QStringLiteral("أدخل قيمة في أحد الحقول(نسبة الخصم,قيمة الخصم)"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "name NULL");
        presenter.messages.clear();
        // A refused post leaves the row in Insert, so cancel must discard it before the next
        // append.
        ASSERT_TRUE(ds.append());
        if (c.name) {
            ds.fieldByName(QStringLiteral("CLASSNAME")).setValue(QString::fromLatin1(c.name));
        }
        ds.fieldByName(QStringLiteral("DISCOUNTPERCENT")).setValue(c.percent);
        ds.fieldByName(QStringLiteral("DISCOUNTAMOUNT")).setValue(c.amount);
        const bool posted = ds.post();
        EXPECT_EQ(posted, c.message.isEmpty()) << c.message.toStdString();
        if (!c.message.isEmpty()) {
            ASSERT_EQ(presenter.messages.size(), 1);
            EXPECT_EQ(presenter.messages[0].text, c.message);
            EXPECT_EQ(presenter.messages[0].kind, MessageKind::Information);
            EXPECT_EQ(ds.state(), ClientDataSet::State::Insert) << "the row stays unsaved";
            ds.cancel();
        } else {
            EXPECT_TRUE(presenter.messages.isEmpty());
        }
    }
    // Only the Dry row with amount 10 was posted, so after the apply the second connection reads
    // 10.
    EXPECT_EQ(ds.applyUpdates(0), 0);
    EXPECT_EQ(scalar(*other, QStringLiteral("select DISCOUNTAMOUNT from MaterialDiscountClass where CLASSNAME = 'Dry'"))
                  .toDouble(),
              10.0);
}

// Class 40 is used by tickets 12 and 15, and class 41 is used by none.
TEST_F(CatalogueTest, DiscountClassDeleteAsksAndRefusesAClassInUse)
{
    execSql(*other,
         QStringLiteral("INSERT INTO MaterialDiscountClass (MDCID, CLASSNAME, DISCOUNTPERCENT) VALUES (40, 'Wet', 5)"));
    execSql(*other,
         QStringLiteral("INSERT INTO MaterialDiscountClass (MDCID, CLASSNAME, DISCOUNTPERCENT) VALUES (41, 'Dry', 5)"));
    execSql(*other, QStringLiteral("INSERT INTO tblWeights (TBLID, MDCID) VALUES (12, 40)"));
    execSql(*other, QStringLiteral("INSERT INTO tblWeights (TBLID, MDCID) VALUES (15, 40)"));
    ClientDataSet& ds = cds("cdsMaterialDiscountClass");
    ds.open();

    ASSERT_TRUE(ds.locate(QStringLiteral("MDCID"), 40));
    presenter.answer = common::mrNo;
    // Each delete first asks a Yes/No question. Answering No ends the delete with that single
    // message.
    EXPECT_FALSE(ds.remove());
    ASSERT_EQ(presenter.messages.size(), 1) << "No ends the delete without another message";
    EXPECT_EQ(presenter.messages[0].text, QStringLiteral("هل تريد حذف هذا السجل؟"));
    EXPECT_EQ(presenter.messages[0].kind, MessageKind::Confirmation);
    EXPECT_TRUE(presenter.messages[0].buttons.contains(common::Button::Yes));
    EXPECT_TRUE(presenter.messages[0].buttons.contains(common::Button::No));

    presenter.messages.clear();
    presenter.answer = common::mrYes;
    // After Yes, a class in use is refused with a second, Information message. It lists the ticket
    // ids in brackets, with lines joined by \r\n, and both rows remain.
    EXPECT_FALSE(ds.remove());
    ASSERT_EQ(presenter.messages.size(), 2);
    EXPECT_EQ(presenter.messages[1].text,
              QStringLiteral("لا يمكن حذف هذ السجل\r\nالبيانات مستخدمة في البطاقات:\r\n[12,15]"));
    EXPECT_EQ(presenter.messages[1].kind, MessageKind::Information);
    EXPECT_EQ(ds.recordCount(), 2);

    ASSERT_TRUE(ds.locate(QStringLiteral("MDCID"), 41));
    // The answer is still mrYes, so deleting the unused class goes through, and the apply leaves
    // one row in the table.
    EXPECT_TRUE(ds.remove());
    EXPECT_EQ(ds.applyUpdates(0), 0);
    EXPECT_EQ(scalar(*other, QStringLiteral("select count(*) from MaterialDiscountClass")).toInt(), 1);
}

TEST_F(CatalogueTest, CustomFieldDefinitionsAreCheckedAndTheirRowsFixed)
{
    execSql(*other,
         QStringLiteral("INSERT INTO tblBackupFields (BFID, TABLENAME, ACTIVE, FIELDTITLE, USEAUTOCOMPLETE, FIELDTYPE) "
                        "VALUES (1, 'tblCustomField1', 'Y', 'Origin', 1, 0)"));
    ClientDataSet& ds = cds("cdsBackupFields");
    ds.open();
    // Rows of this dataset can be neither added nor deleted, and both refusals show no message.
    EXPECT_FALSE(ds.append());
    EXPECT_FALSE(ds.remove());
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_TRUE(presenter.messages.isEmpty()) << "refused without a message";

    ds.edit();
    ds.fieldByName(QStringLiteral("FIELDTITLE")).setValue(QString());
    // An empty title is refused with an Error message naming the field, and the row stays in Edit
    // for correction.
    EXPECT_FALSE(ds.post());
    ASSERT_EQ(presenter.messages.size(), 1);
    EXPECT_EQ(presenter.messages[0].text, QStringLiteral("قيمة غير مقبولة في الحقل عنوان الحقل"));
    EXPECT_EQ(presenter.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(ds.state(), ClientDataSet::State::Edit);

    ds.fieldByName(QStringLiteral("FIELDTITLE")).setValue(QStringLiteral("Weight class"));
    // Type 2 makes the post turn USEAUTOCOMPLETE from 1 to 0. The type list only has codes 0 and
    // 1, so the lookup text for 2 is empty.
    ds.fieldByName(QStringLiteral("FIELDTYPE")).setValue(2);
    EXPECT_TRUE(ds.post());
    EXPECT_EQ(ds.fieldByName(QStringLiteral("USEAUTOCOMPLETE")).asInteger(), 0);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("lkFieldType")).asString(), QString()) << "type 2 has no text in the list";
    EXPECT_EQ(ds.applyUpdates(0), 0);
    EXPECT_EQ(scalar(*other, QStringLiteral("select USEAUTOCOMPLETE from tblBackupFields")).toInt(), 0);
    EXPECT_EQ(scalar(*other, QStringLiteral("select FIELDTITLE from tblBackupFields")).toString(),
              QStringLiteral("Weight class"));

    ClientDataSet& users = cds("cdsUsers");
    users.open();
    // Users cannot be appended either. The count staying at 1 shows that no message is shown.
    EXPECT_FALSE(users.append());
    EXPECT_EQ(presenter.messages.size(), 1);
}

TEST_F(CatalogueTest, NewCardDefaultsAndTareTime)
{
    ClientDataSet& cards = cds("cdsRFIDsTable");
    cards.open();
    ASSERT_TRUE(cards.append());
    // A new card starts with validity type 0 and enabled 1. Its lookups show the matching texts
    // from the two lists.
    EXPECT_EQ(cards.fieldByName(QStringLiteral("VALIDITYTYPE")).value(), QVariant(0));
    EXPECT_EQ(cards.fieldByName(QStringLiteral("ENABLED")).value(), QVariant(1));
    EXPECT_EQ(cards.fieldByName(QStringLiteral("lkValidityType")).asString(), QStringLiteral("دائمة"));
    EXPECT_EQ(cards.fieldByName(QStringLiteral("lkEnabled")).asString(), QStringLiteral("نعم"));
    cards.fieldByName(QStringLiteral("RFID")).setValue(QStringLiteral("CARD-1"));
    // The post applies at once and reloads the row, so no change is pending and RID holds the key
    // the database assigned.
    ASSERT_TRUE(cards.post()); // applied and reloaded
    EXPECT_EQ(cards.changeCount(), 0);
    EXPECT_EQ(scalar(*other, QStringLiteral("select ENABLED from tblRFIDs where RFID = 'CARD-1'")).toInt(), 1);
    EXPECT_FALSE(cards.fieldByName(QStringLiteral("RID")).isNull()) << "the reload brings the database's key";

    execSql(*other, QStringLiteral("INSERT INTO tblTrucks (TRKPLATE, EMPTYWEIGHT) VALUES ('A 1', 9000)"));
    ClientDataSet& trucks = cds("cdsTrucks");
    trucks.open();
    trucks.edit();
    // The window starts one second early. The stamp must already be set when the empty weight
    // changes, before any post.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    trucks.fieldByName(QStringLiteral("EMPTYWEIGHT")).setValue(9100);
    const QDateTime stamped = trucks.fieldByName(QStringLiteral("TAREWEIGHTDATETIME")).asDateTime();
    EXPECT_TRUE(stamped >= before && stamped <= QDateTime::currentDateTime()) << "set at once, before the post";
    ASSERT_TRUE(trucks.post());
    EXPECT_TRUE(scalar(*other, QStringLiteral("select TAREWEIGHTDATETIME from tblTrucks")).toDateTime().isValid());
}

TEST_F(CatalogueTest, WeighingCalculationsTotalsAndSaveTypeTexts)
{
    execSql(*other,
         QStringLiteral("INSERT INTO tblWeights (TBLID, NETWEIGHT, PRICE, RECORDSAVETYPE) VALUES (1, -1500, NULL, 0)"));
    execSql(*other,
         QStringLiteral("INSERT INTO tblWeights (TBLID, NETWEIGHT, PRICE, RECORDSAVETYPE) VALUES (2, NULL, 10, 3)"));
    execSql(*other,
         QStringLiteral("INSERT INTO tblWeights (TBLID, NETWEIGHT, PRICE, RECORDSAVETYPE) VALUES (3, 700, 5, 2)"));
    ClientDataSet& ds = cds("cdsDailyReportReadOnly");
    ds.open();
    const struct {
        int id;
        QVariant sell, buy, net, dummy;
        // Row 1's net of -1500 becomes 1500 as a sell amount and as the shown net, with no buy
        // amount. Row 2 has no net: no sell amount, buy 0, and a price of 10 as the dummy price.
        // Row 3's net of 700 is a buy amount. Save types 0 and 2 have texts, and 3 has none.
        QString saveType;
    } cases[] = {{1, 1500.0, {}, 1500.0, 0.0, QStringLiteral("آلي")},
                 {2, {}, 0.0, {}, 10.0, QString()},
                 {3, {}, 700.0, 700.0, 5.0, QStringLiteral("معدّل")}};
    for (const auto& c : cases) {
        SCOPED_TRACE("weighing " + std::to_string(c.id));
        ASSERT_TRUE(ds.locate(QStringLiteral("TBLID"), c.id));
        EXPECT_EQ(ds.fieldByName(QStringLiteral("SellAmount")).value(), c.sell) << c.id;
        EXPECT_EQ(ds.fieldByName(QStringLiteral("BuyAmount")).value(), c.buy) << c.id;
        EXPECT_EQ(ds.fieldByName(QStringLiteral("clcNetWeight")).value(), c.net) << c.id;
        EXPECT_EQ(ds.fieldByName(QStringLiteral("clcDummyPrice")).value(), c.dummy) << c.id;
        EXPECT_EQ(ds.fieldByName(QStringLiteral("RECORDSAVETYPE")).displayText(), c.saveType) << c.id;
    }
    // The null price of row 1 adds nothing, so the total is 10 + 5 = 15.
    EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("sumprice")).asFloat(), 15.0);

    // In the POS ticket the text follows each row's own value.
    ClientDataSet& pos = cds("cdsPosModeTempTicket");
    pos.open();
    // Null and 3 show no text, while 0, 1 and 2 each show their own. Reading back with first and
    // next relies on the rows keeping their append order.
    const QVariant types[] = {QVariant(), 0, 1, 2, 3};
    const QString texts[] = {QString(), QStringLiteral("آلي"), QStringLiteral("يدوي"), QStringLiteral("معدّل"),
                             QString()};
    for (const QVariant& t : types) {
        pos.append();
        pos.fieldByName(QStringLiteral("RECORDSAVETYPE")).setValue(t);
        pos.post();
    }
    pos.first();
    for (const QString& text : texts) {
        EXPECT_EQ(pos.fieldByName(QStringLiteral("RECORDSAVETYPE")).displayText(), text);
        pos.next();
    }
}

TEST_F(CatalogueTest, PostedWeighingRecordsTheTrucksLastDriverAndType)
{
    execSql(*other, QStringLiteral("INSERT INTO tblTrucks (TRKID, TRKPLATE, TTID) VALUES (5, 'B 2', 3)"));
    execSql(*other, QStringLiteral("INSERT INTO tblWeights (TBLID, TICKETNUMBER) VALUES (30, 77)"));
    // The statement is replaced before the open, so only ticket 77 is loaded.
    module->query(QStringLiteral("qrWeightsTable"))
        .setSql(QStringLiteral("Select * from tblWeights where TicketNumber = 77"));
    ClientDataSet& ds = cds("cdsWeightsTable");
    ds.open();
    ds.edit();
    ds.fieldByName(QStringLiteral("TRKID")).setValue(5);
    ds.fieldByName(QStringLiteral("DRVID")).setValue(8);
    ASSERT_TRUE(ds.post());
    EXPECT_EQ(scalar(*other, QStringLiteral("select DRVID from tblWeights where TBLID = 30")).toInt(), 8);
    // Posting a weighing also writes the truck's LASTDRVID. A null TTID on the weighing leaves the
    // truck's type 3 unchanged.
    EXPECT_EQ(scalar(*other, QStringLiteral("select LASTDRVID from tblTrucks where TRKID = 5")).toInt(), 8);
    EXPECT_EQ(scalar(*other, QStringLiteral("select TTID from tblTrucks where TRKID = 5")).toInt(), 3)
        << "no type: kept";

    ds.edit();
    ds.fieldByName(QStringLiteral("TTID")).setValue(4);
    ds.post();
    EXPECT_EQ(scalar(*other, QStringLiteral("select TTID from tblTrucks where TRKID = 5")).toInt(), 4);

    // A weighing that the database refuses is reported, and stays pending; the truck still follows.
    execSql(*other, QStringLiteral("UPDATE tblWeights SET NOTES = 'changed elsewhere' WHERE TBLID = 30"));
    ds.edit();
    ds.fieldByName(QStringLiteral("DRVID")).setValue(9);
    try {
        ds.post();
        FAIL() << "a refused weighing must not pass for saved";
    } catch (const sql::DatabaseError& e) {
        // The error text starts with the ChangesNotSaved message and a line feed, followed by the
        // cause.
        EXPECT_TRUE(e.message().startsWith(common::message(Msg::ChangesNotSaved) + QLatin1Char('\n')));
    }
    // The refused change stays pending, yet the truck already carries driver 9, so the truck
    // update is not undone.
    EXPECT_EQ(ds.changeCount(), 1);
    EXPECT_EQ(scalar(*other, QStringLiteral("select LASTDRVID from tblTrucks where TRKID = 5")).toInt(), 9);
}

TEST_F(CatalogueTest, RefusedApplyKeepsTheRowAndTellsWhy)
{
    ClientDataSet& ds = cds("cdsDrivers");
    ds.open();
    ds.append();
    // At 101 characters the value is wider than the column, so the apply that runs before the
    // reload fails.
    ds.fieldByName(QStringLiteral("NAME")).setValue(QString(101, QLatin1Char('x'))); // wider than the column
    try {
        ds.post();
        FAIL() << "the reload must refuse";
    } catch (const sql::DatabaseError& e) {
        const QStringList lines = e.message().split(QLatin1Char('\n'));
        ASSERT_GE(lines.size(), 2);
        // The first line is the fixed English text, and the database's own text is kept
        // separately.
        EXPECT_EQ(lines[0], QStringLiteral("Must apply updates before refreshing data"));
        EXPECT_FALSE(e.databaseText().isEmpty());
    }
    // The row stays as entered and pending, and the table is still empty.
    EXPECT_EQ(ds.changeCount(), 1);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("NAME")).asString().size(), 101);
    EXPECT_EQ(scalar(*other, QStringLiteral("select count(*) from tblDrivers")).toInt(), 0);
}

TEST_F(CatalogueTest, UserRolesAreShownDecrypted)
{
    execSql(*other,
         QStringLiteral("INSERT INTO tblUsers (FULLNAME, USERNAME, PWD, USERROLES) VALUES ('A', 'a', 'x', '%1')")
             .arg(common::EncryptText(QStringLiteral("admin"))));
    execSql(*other,
         QStringLiteral(
             "INSERT INTO tblUsers (FULLNAME, USERNAME, PWD, USERROLES) VALUES ('B', 'b', 'x', 'not a cipher')"));
    execSql(*other, QStringLiteral("INSERT INTO tblUsers (FULLNAME, USERNAME, PWD) VALUES ('C', 'c', 'x')"));
    ClientDataSet& ds = cds("cdsUsers");
    ds.open();
    const struct {
        const char* user;
        QString shown;
    } cases[] = {{"a", QStringLiteral("admin")}, {"b", QString()}, {"c", QString()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        ASSERT_TRUE(ds.locate(QStringLiteral("USERNAME"), QString::fromLatin1(c.user)));
        EXPECT_EQ(ds.fieldByName(QStringLiteral("USERROLES")).displayText(), c.shown) << c.user;
    }
}

TEST_F(CatalogueTest, EditedWeighingCopyIsStampedAndPricesFollowTheInstallationFormat)
{
    execSql(*other, QStringLiteral("INSERT INTO tblWeightsCopy (TBLID, RECORDSAVETYPE, NETWEIGHT) VALUES (4, 0, 100)"));
    const QString savedUser = common::appState().CurrentUserName;
    // The current user is global, so it is saved here and put back afterwards for the tests that
    // follow.
    common::appState().CurrentUserName = QStringLiteral("operator");
    ClientDataSet& copy = cds("cdsDailyReport");
    copy.open();
    copy.edit();
    copy.fieldByName(QStringLiteral("NETWEIGHT")).setValue(120);
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // Posting an edit of the copy stamps the current user and a date no earlier than one second
    // before. The change stays pending until the caller applies it.
    ASSERT_TRUE(copy.post());
    EXPECT_EQ(copy.fieldByName(QStringLiteral("LASTUSERMODIFIED")).asString(), QStringLiteral("operator"));
    EXPECT_GE(copy.fieldByName(QStringLiteral("LASTMODFDATE")).asDateTime(), before);
    EXPECT_EQ(copy.changeCount(), 1) << "the report's caller applies its changes";
    EXPECT_EQ(copy.applyUpdates(0), 0);
    EXPECT_EQ(scalar(*other, QStringLiteral("select LASTUSERMODIFIED from tblWeightsCopy")).toString(),
              QStringLiteral("operator"));
    common::appState().CurrentUserName = savedUser;

    execSql(*other, QStringLiteral("INSERT INTO tblProducts (NAME, PRODUCTUNITPRICE) VALUES ('Sand', 1234.5)"));
    const QString savedFormat = common::appState().PriceDisplayFormat;
    // The installation's display format turns 1234.5 into 1,234.500. The edit format stays 0.00
    // whatever the display format is, and the global value is restored afterwards.
    common::appState().PriceDisplayFormat = QStringLiteral("#,##0.000");
    ClientDataSet* products = module->GetProductsTableDataSet();
    products->open();
    sql::Field& price = products->fieldByName(QStringLiteral("PRODUCTUNITPRICE"));
    EXPECT_EQ(price.displayText(), QStringLiteral("1,234.500"));
    EXPECT_EQ(price.editFormat(), QStringLiteral("0.00"));
    EXPECT_EQ(price.displayLabel(), common::message(Msg::CapProductUnitPrice));
    common::appState().PriceDisplayFormat = savedFormat;
}
