// The in-memory table on its own tables: load, order, cursor, filter, fields of every kind,
// event moments and vetoes, and changes applied through the provider, read back over a
// second connection.

#include "data/firebirddatamodule.h"
#include "platform/sql/clientdataset.h"
#include "platform/sql/databaseerror.h"
#include "platform/sql/datasetmodel.h"
#include "platform/sql/datasetprovider.h"
#include "platform/sql/datasource.h"
#include "platform/sql/sqlconnection.h"
#include "platform/sql/sqlquery.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sql;

namespace {

// Returns the path of the database these tests share, passing its schema: ITEMS, whose
// before-insert trigger fills a null ID from GEN_ITEMS, and KINDS, the source of the lookup field.
QString databasePath()
{
    return testsupport::sharedSchemaDatabase(
        QStringLiteral("datasets.fdb"),
        {QStringLiteral("CREATE TABLE ITEMS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20), QTY INTEGER, "
                        "PRICE DOUBLE PRECISION, STAMP TIMESTAMP, FLAG CHAR(1), KID INTEGER, NOTE BLOB SUB_TYPE 0)"),
         QStringLiteral("CREATE GENERATOR GEN_ITEMS"),
         QStringLiteral("CREATE TRIGGER ITEMS_BI FOR ITEMS ACTIVE BEFORE INSERT AS BEGIN "
                        "IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_ITEMS; END"),
         QStringLiteral("CREATE TABLE KINDS (KID INTEGER NOT NULL PRIMARY KEY, KNAME VARCHAR(20))")});
}

using testsupport::execSql;
using testsupport::scalar;

// Each test opens two connections on the same database file. Changes go through m_module, and
// m_other reads back what was actually committed. Members are built in declaration order, so
// m_module must stay declared above query and kindsQuery, whose initializers call conn().
class DataSetTest : public ::testing::Test {
protected:
    // Resets both tables to four known rows before every test. The rows cover each edge case:
    // apple has a NULL PRICE, fig a NULL FLAG and KID, and kiwi a negative QTY and a KID of 7 with
    // no KINDS row.
    void SetUp() override
    {
        execSql(conn(), QStringLiteral("DELETE FROM ITEMS"));
        execSql(conn(), QStringLiteral("DELETE FROM KINDS"));
        // With the generator at 100, the first row the trigger numbers gets ID 101, which the
        // apply test checks.
        execSql(conn(), QStringLiteral("SET GENERATOR GEN_ITEMS TO 100"));
        execSql(conn(),
             QStringLiteral("INSERT INTO ITEMS (ID, NAME, QTY, PRICE, FLAG, KID) VALUES (1, 'pear', 5, 10, 'Y', 1)"));
        execSql(conn(), QStringLiteral(
                         "INSERT INTO ITEMS (ID, NAME, QTY, PRICE, FLAG, KID) VALUES (2, 'apple', 2, NULL, 'N', 2)"));
        execSql(conn(),
             QStringLiteral("INSERT INTO ITEMS (ID, NAME, QTY, PRICE, FLAG, KID) VALUES (3, 'fig', 9, 5, NULL, NULL)"));
        execSql(conn(),
             QStringLiteral("INSERT INTO ITEMS (ID, NAME, QTY, PRICE, FLAG, KID) VALUES (4, 'kiwi', -1, 2.5, 'Y', 7)"));
        execSql(conn(), QStringLiteral("INSERT INTO KINDS (KID, KNAME) VALUES (1, 'fruit')"));
        execSql(conn(), QStringLiteral("INSERT INTO KINDS (KID, KNAME) VALUES (2, 'green')"));
        // The ORDER BY ID fixes the load order as pear, apple, fig, kiwi, which every expected
        // list in these tests assumes.
        query.setSql(QStringLiteral("select * from Items order by ID"));
        kindsQuery.setSql(QStringLiteral("select * from Kinds"));
        items.setProvider(&provider);
        kinds.setProvider(&kindsProvider);
    }
    SqlConnection& conn() { return m_module->DBConnection; }
    SqlConnection& other() { return m_other->DBConnection; }
    // Opens the items table and marks ID with InWhere and InKey. This has to come after open(),
    // because a field taken from the statement exists only once the table is open. Tests that
    // apply changes open through here so the flags are set first.
    void open()
    {
        items.open();
        items.fieldByName(QStringLiteral("ID")).setProviderFlags(InWhere | InKey);
    }

    std::unique_ptr<data::TFirebirdDataModule> m_module{testsupport::connectModule(databasePath())};
    std::unique_ptr<data::TFirebirdDataModule> m_other{testsupport::connectModule(databasePath())};
    SqlQuery query{conn()};
    DataSetProvider provider{query, QStringLiteral("dspItems")};
    ClientDataSet items{QStringLiteral("cdsItems")};
    SqlQuery kindsQuery{conn()};
    DataSetProvider kindsProvider{kindsQuery};
    ClientDataSet kinds{QStringLiteral("cdsKinds")};
};

// Walks the rows from first() to eof() in the table's current index order and filter, collecting
// the field's text. It leaves the cursor at eof.
QStringList column(ClientDataSet& ds, const QString& field)
{
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next()) {
        out << ds.fieldByName(field).asString();
    }
    return out;
}

} // namespace

TEST_F(DataSetTest, LoadsEveryRowInStatementOrderOrIndexOrder)
{
    open();
    EXPECT_EQ(items.recordCount(), 4);
    EXPECT_EQ(column(items, QStringLiteral("NAME")), QStringList({QStringLiteral("pear"), QStringLiteral("apple"),
                                                                  QStringLiteral("fig"), QStringLiteral("kiwi")}));
    // The size comes from the column's VARCHAR(20) declaration.
    EXPECT_EQ(items.fieldByName(QStringLiteral("NAME")).size(), 20);
    // Given as "Name" while the field is NAME, so the test expects field names to match without
    // regard to case.
    items.setIndexFieldNames(QStringLiteral("Name"));
    EXPECT_EQ(column(items, QStringLiteral("NAME")), QStringList({QStringLiteral("apple"), QStringLiteral("fig"),
                                                                  QStringLiteral("kiwi"), QStringLiteral("pear")}));
    // A CHAR(1) holds its one character, not the padding of the driver.
    ASSERT_TRUE(items.locate(QStringLiteral("NAME"), QStringLiteral("pear")));
    EXPECT_EQ(items.fieldByName(QStringLiteral("FLAG")).asString(), QStringLiteral("Y"));
    // Sorted by name the order is apple, fig, kiwi, pear, so pear is record 4.
    EXPECT_EQ(items.recNo(), 4);
    // A locate that finds nothing leaves the cursor on the row it was on.
    EXPECT_FALSE(items.locate(QStringLiteral("NAME"), QStringLiteral("plum")));
    EXPECT_EQ(items.recNo(), 4);
    // With the third argument true, "FIG" matches "fig", so this compares without case.
    EXPECT_TRUE(items.locate(QStringLiteral("NAME"), QStringLiteral("FIG"), true));
    // An invalid QVariant matches a NULL, which here is fig's KID.
    EXPECT_TRUE(items.locate(QStringLiteral("KID"), QVariant()));
    EXPECT_EQ(items.fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("fig"));
    // A posted row takes its place in the index order.
    ASSERT_TRUE(items.append());
    items.fieldByName(QStringLiteral("NAME")).setValue(QStringLiteral("banana"));
    ASSERT_TRUE(items.post());
    // "banana" sorts between apple and fig, so the posted row becomes record 2.
    EXPECT_EQ(items.recNo(), 2);
    items.close();
    EXPECT_FALSE(items.isActive());
    EXPECT_EQ(items.recordCount(), 0);
}

// The table declares ID and NAME itself, but the statement has no NAME column. Open must throw and
// leave just the two declared fields, with NAME still at size 20.
TEST_F(DataSetTest, AStatementWithoutADeclaredColumnIsRefusedAndLeavesTheFieldsAsDeclared)
{
    items.addDataField(QStringLiteral("ID"), FieldType::Integer);
    items.addDataField(QStringLiteral("NAME"), FieldType::String, 20);
    query.setSql(QStringLiteral("select ID, QTY from Items order by ID"));
    EXPECT_THROW(items.open(), DatabaseError);
    EXPECT_FALSE(items.isActive());
    ASSERT_EQ(items.fieldCount(), 2);
    EXPECT_EQ(items.field(0).fieldName(), QStringLiteral("ID"));
    EXPECT_EQ(items.fieldByName(QStringLiteral("NAME")).size(), 20);
    // The same table opens once the statement has the column.
    query.setSql(QStringLiteral("select * from Items order by ID"));
    open();
    EXPECT_EQ(column(items, QStringLiteral("NAME")), QStringList({QStringLiteral("pear"), QStringLiteral("apple"),
                                                                  QStringLiteral("fig"), QStringLiteral("kiwi")}));
}

// The QTY values are pear 5, apple 2, fig 9 and kiwi -1. Matching rows keep their ID order.
TEST_F(DataSetTest, FilterKeepsTheRowsThatMatch)
{
    open();
    const struct {
        const char* filter;
        QStringList names;
    } cases[] = {
        {"QTY < 5", {QStringLiteral("apple"), QStringLiteral("kiwi")}},
        {"QTY <= 5", {QStringLiteral("pear"), QStringLiteral("apple"), QStringLiteral("kiwi")}},
        {"QTY > 5", {QStringLiteral("fig")}},
        {"QTY >= -1", {QStringLiteral("pear"), QStringLiteral("apple"), QStringLiteral("fig"), QStringLiteral("kiwi")}},
        {"QTY = 9", {QStringLiteral("fig")}},
        {"QTY <> 9", {QStringLiteral("pear"), QStringLiteral("apple"), QStringLiteral("kiwi")}},
        {"PRICE > 0", {QStringLiteral("pear"), QStringLiteral("fig"), QStringLiteral("kiwi")}}, // NULL never matches
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        items.setFilter(QString::fromLatin1(c.filter));
        items.setFiltered(true);
        EXPECT_EQ(column(items, QStringLiteral("NAME")), c.names) << c.filter;
        // Turning the filter off brings back all four rows, so filtering hides rows and never
        // drops them.
        items.setFiltered(false);
        EXPECT_EQ(items.recordCount(), 4) << c.filter;
    }
    // The filter refuses LIKE when the text is set, not later when it is applied.
    EXPECT_THROW(items.setFilter(QStringLiteral("NAME like 'a%'")), DatabaseError);
}

// The lookup field takes this row's KID, finds the KINDS row with the same KID, and shows its
// KNAME.
TEST_F(DataSetTest, LookupShowsTheSourceRowOrNothing)
{
    items.addLookupField(QStringLiteral("lkKind"), QStringLiteral("KID"), &kinds, QStringLiteral("KID"),
                         QStringLiteral("KNAME"));
    open();
    Field& lk = items.fieldByName(QStringLiteral("lkKind"));
    struct Case {
        int id;
        const char* whenOpen;
    } cases[] = {{1, "fruit"}, {2, "green"}, {3, ""} /* null key */, {4, ""} /* no match */};
    for (const Case& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id));
        ASSERT_TRUE(items.locate(QStringLiteral("ID"), c.id));
        // While kinds is closed, every row shows empty text, even ones whose key would match.
        EXPECT_EQ(lk.asString(), QString()) << "source closed, id " << c.id;
    }
    kinds.open();
    for (const Case& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id));
        ASSERT_TRUE(items.locate(QStringLiteral("ID"), c.id));
        EXPECT_EQ(lk.asString(), QString::fromLatin1(c.whenOpen)) << "id " << c.id;
    }
    // A change of the source shows at once.
    ASSERT_TRUE(kinds.locate(QStringLiteral("KID"), 1));
    kinds.edit();
    kinds.fieldByName(QStringLiteral("KNAME")).setValue(QStringLiteral("ripe"));
    kinds.post();
    ASSERT_TRUE(items.locate(QStringLiteral("ID"), 1));
    EXPECT_EQ(lk.asString(), QStringLiteral("ripe"));
}

// Twice is computed on each read and never stored. PriceOrZero, with the fourth argument true,
// keeps its value from the last post. The two sums add PRICE, which has a NULL, and PriceOrZero,
// which has none.
TEST_F(DataSetTest, CalculatedStoredAndAggregateFields)
{
    items.addCalculatedField(QStringLiteral("Twice"), FieldType::Integer);
    items.addCalculatedField(QStringLiteral("PriceOrZero"), FieldType::Float, 0, true);
    items.addAggregateField(QStringLiteral("SumPrice"), QStringLiteral("PRICE"));
    items.addAggregateField(QStringLiteral("SumStored"), QStringLiteral("PriceOrZero"));
    int calls = 0;
    // The handler leaves Twice unset when QTY is NULL and writes 0.0 in place of a NULL PRICE.
    items.setOnCalcFields([&calls](ClientDataSet& ds) {
        ++calls;
        const QVariant qty = ds.fieldByName(QStringLiteral("QTY")).value();
        if (!qty.isNull()) {
            ds.fieldByName(QStringLiteral("Twice")).setValue(qty.toInt() * 2);
        }
        const QVariant price = ds.fieldByName(QStringLiteral("PRICE")).value();
        ds.fieldByName(QStringLiteral("PriceOrZero")).setValue(price.isNull() ? 0.0 : price.toDouble());
    });
    open();
    // Until setAggregatesActive(true) is called, an aggregate field reads as NULL.
    EXPECT_TRUE(items.fieldByName(QStringLiteral("SumPrice")).isNull()) << "aggregates are off";
    items.setAggregatesActive(true);
    // 10 + 5 + 2.5 gives 17.5. Apple's NULL PRICE is left out of the sum.
    EXPECT_DOUBLE_EQ(items.fieldByName(QStringLiteral("SumPrice")).asFloat(), 17.5);
    // 10 + 0 + 5 + 2.5 also gives 17.5, because apple's stored value is 0.0.
    EXPECT_DOUBLE_EQ(items.fieldByName(QStringLiteral("SumStored")).asFloat(), 17.5);
    ASSERT_TRUE(items.locate(QStringLiteral("ID"), 2));
    EXPECT_EQ(items.fieldByName(QStringLiteral("Twice")).asInteger(), 4);
    EXPECT_EQ(items.fieldByName(QStringLiteral("PriceOrZero")).asFloat(), 0.0);
    // A calculated field may not be set from outside the calculation handler.
    EXPECT_THROW(items.fieldByName(QStringLiteral("Twice")).setValue(1), DatabaseError);

    // Totals follow an edit, a new row and a delete.
    items.edit();
    items.fieldByName(QStringLiteral("PRICE")).setValue(2.5);
    // Until the post, PriceOrZero still holds the 0.0 from the last calculation, even though PRICE
    // has changed.
    EXPECT_EQ(items.fieldByName(QStringLiteral("PriceOrZero")).asFloat(), 0.0) << "stored on post";
    items.post();
    EXPECT_EQ(items.fieldByName(QStringLiteral("PriceOrZero")).asFloat(), 2.5);
    // Apple now adds 2.5, so 17.5 + 2.5 gives 20.0.
    EXPECT_DOUBLE_EQ(items.fieldByName(QStringLiteral("SumPrice")).asFloat(), 20.0);
    items.append();
    items.fieldByName(QStringLiteral("PRICE")).setValue(1);
    items.post();
    // The new row adds 1 to the stored total: 10 + 2.5 + 5 + 2.5 + 1 gives 21.0.
    EXPECT_DOUBLE_EQ(items.fieldByName(QStringLiteral("SumStored")).asFloat(), 21.0);
    ASSERT_TRUE(items.locate(QStringLiteral("ID"), 1));
    items.remove();
    // Removing pear takes its 10 off 21.0, leaving 11.0.
    EXPECT_DOUBLE_EQ(items.fieldByName(QStringLiteral("SumPrice")).asFloat(), 11.0);
    EXPECT_GT(calls, 0);
}

// Each before-handler returns whether the step may go on. A false return makes the call return
// false with no exception, and its after-handler is skipped.
TEST_F(DataSetTest, EventsFireAtTheirMomentsAndVetoesCancelSilently)
{
    QStringList log;
    bool allowInsert = true;
    bool allowPost = true;
    bool allowDelete = true;
    items.setBeforeInsert([&](ClientDataSet&) {
        log << QStringLiteral("beforeInsert");
        return allowInsert;
    });
    items.setOnNewRecord([&](ClientDataSet& ds) {
        log << QStringLiteral("newRecord");
        ds.fieldByName(QStringLiteral("QTY")).setValue(1);
    });
    items.setAfterInsert([&](ClientDataSet&) { log << QStringLiteral("afterInsert"); });
    items.setBeforePost([&](ClientDataSet&) {
        log << QStringLiteral("beforePost");
        return allowPost;
    });
    items.setAfterPost([&](ClientDataSet&) { log << QStringLiteral("afterPost"); });
    items.setBeforeDelete([&](ClientDataSet&) {
        log << QStringLiteral("beforeDelete");
        return allowDelete;
    });
    items.setAfterDelete([&](ClientDataSet&) { log << QStringLiteral("afterDelete"); });
    open();
    // Field handlers are set after open(), because the fields from the statement exist only from
    // then on.
    items.fieldByName(QStringLiteral("NAME")).setOnChange([&](Field& f) {
        log << QStringLiteral("change ") + f.asString();
    });
    // The display text goes through this handler, so the QTY of 1 set in the new-record handler
    // shows as "#1".
    items.fieldByName(QStringLiteral("QTY")).setOnGetText([](const Field&, const QVariant& v) {
        return v.isNull() ? QString() : QStringLiteral("#%1").arg(v.toInt());
    });

    ASSERT_TRUE(items.append());
    EXPECT_EQ(items.fieldByName(QStringLiteral("QTY")).displayText(), QStringLiteral("#1"));
    items.fieldByName(QStringLiteral("NAME")).setValue(QStringLiteral("plum"));
    ASSERT_TRUE(items.post());
    // The expected order is insert checks, the new-record default, the field change, and then the
    // post handlers. Setting QTY inside the new-record handler logs nothing, because only NAME has
    // a change handler.
    EXPECT_EQ(log,
              QStringList({QStringLiteral("beforeInsert"), QStringLiteral("newRecord"), QStringLiteral("afterInsert"),
                           QStringLiteral("change plum"), QStringLiteral("beforePost"), QStringLiteral("afterPost")}));

    // Vetoes: nothing changes and nothing is shown.
    log.clear();
    allowInsert = false;
    EXPECT_FALSE(items.append());
    EXPECT_EQ(items.state(), ClientDataSet::State::Browse);
    // Four loaded rows plus the posted plum make 5. The vetoed append adds none.
    EXPECT_EQ(items.recordCount(), 5);

    allowPost = false;
    ASSERT_TRUE(items.locate(QStringLiteral("ID"), 1));
    items.edit();
    items.fieldByName(QStringLiteral("NAME")).setValue(QStringLiteral("quince"));
    EXPECT_FALSE(items.post());
    // The change handler still fires for "quince", even though the post is refused later.
    EXPECT_EQ(items.state(), ClientDataSet::State::Edit) << "a refused post stays in edit mode";
    EXPECT_EQ(items.fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("quince"));
    items.cancel();
    // cancel() brings back the loaded value.
    EXPECT_EQ(items.fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("pear"));

    allowDelete = false;
    EXPECT_FALSE(items.remove());
    EXPECT_EQ(items.recordCount(), 5);
    allowDelete = true;
    EXPECT_TRUE(items.remove());
    EXPECT_EQ(items.recordCount(), 4);
    // Each vetoed call logs only its before-handler. The two beforeDelete entries come from the
    // refused remove and the allowed one, and only the second is followed by afterDelete.
    EXPECT_EQ(log, QStringList({QStringLiteral("beforeInsert"), QStringLiteral("change quince"),
                                QStringLiteral("beforePost"), QStringLiteral("beforeDelete"),
                                QStringLiteral("beforeDelete"), QStringLiteral("afterDelete")}));
    // After a remove, the table is back in browse mode.
    EXPECT_THROW(items.fieldByName(QStringLiteral("NAME")).setValue(QStringLiteral("x")), DatabaseError)
        << "not in edit mode";
}

// The changes are one insert, one update and one delete. The test expects the ID values set here
// never reach the database, and the update still finds its row by its loaded ID of 2.
TEST_F(DataSetTest, AppliesInsertsUpdatesAndDeletesWithoutWritingKeys)
{
    open();
    ASSERT_TRUE(items.append());
    items.fieldByName(QStringLiteral("ID")).setValue(999); // never written: the database assigns it
    items.fieldByName(QStringLiteral("NAME")).setValue(QStringLiteral("plum"));
    items.post();
    ASSERT_TRUE(items.locate(QStringLiteral("ID"), 2));
    items.edit();
    items.fieldByName(QStringLiteral("ID")).setValue(555);
    items.fieldByName(QStringLiteral("PRICE")).setValue(7.25);
    items.post();
    ASSERT_TRUE(items.locate(QStringLiteral("ID"), 3));
    items.remove();
    // Each changed row counts once. applyUpdates(0) allows no errors, returns the number that
    // failed, and clears what it applied.
    EXPECT_EQ(items.changeCount(), 3);
    EXPECT_EQ(items.applyUpdates(0), 0);
    EXPECT_EQ(items.changeCount(), 0);

    EXPECT_EQ(scalar(other(), QStringLiteral("select count(*) from ITEMS where ID = 999 or ID = 555")).toInt(), 0);
    // The trigger numbered plum from the generator reset to 100, giving 101.
    EXPECT_EQ(scalar(other(), QStringLiteral("select ID from ITEMS where NAME = 'plum'")).toInt(), 101);
    EXPECT_EQ(scalar(other(), QStringLiteral("select PRICE from ITEMS where ID = 2")).toDouble(), 7.25);
    EXPECT_EQ(scalar(other(), QStringLiteral("select QTY from ITEMS where ID = 2")).toInt(), 2)
        << "unchanged fields stay";
    EXPECT_EQ(scalar(other(), QStringLiteral("select count(*) from ITEMS where ID = 3")).toInt(), 0);
    items.refresh();
    // 4 rows, minus fig, plus plum, gives 4.
    EXPECT_EQ(items.recordCount(), 4);
}

// Row 1 is edited and row 2 deleted here. The other connection then changes NAME on row 1 and QTY
// on row 2. Both columns differ from the columns changed here, yet the test expects both pending
// changes to fail, so a row must still hold every loaded value to be found.
TEST_F(DataSetTest, RowChangedElsewhereIsNotFoundAndStaysPending)
{
    open();
    ASSERT_TRUE(items.locate(QStringLiteral("ID"), 1));
    items.edit();
    items.fieldByName(QStringLiteral("QTY")).setValue(50);
    items.post();
    ASSERT_TRUE(items.locate(QStringLiteral("ID"), 2));
    items.remove();
    execSql(other(), QStringLiteral("UPDATE ITEMS SET NAME = 'PEAR' WHERE ID = 1"));
    execSql(other(), QStringLiteral("UPDATE ITEMS SET QTY = 3 WHERE ID = 2"));

    // A maximum of 0 stops at the first failure. The return value is the count of failures seen.
    EXPECT_EQ(items.applyUpdates(0), 1) << "stops at the first failure";
    // The test expects nothing is kept: both changes stay pending, and row 2 still exists in the
    // database.
    EXPECT_EQ(items.changeCount(), 2) << "the whole apply is rolled back and stays pending";
    EXPECT_FALSE(items.lastApplyError().isEmpty());
    EXPECT_EQ(scalar(other(), QStringLiteral("select count(*) from ITEMS where ID = 2")).toInt(), 1);

    // With -1 there is no limit, so both rows are tried and both fail.
    EXPECT_EQ(items.applyUpdates(-1), 2) << "every row tried";
    try {
        items.refresh();
        FAIL() << "refresh must refuse while changes are pending";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Must apply updates before refreshing data\n"))) << e.what();
        EXPECT_FALSE(e.databaseText().isEmpty());
    }
    EXPECT_EQ(items.changeCount(), 2);
    // Row 1 still has its loaded QTY of 5, because no apply was committed.
    EXPECT_EQ(scalar(other(), QStringLiteral("select QTY from ITEMS where ID = 1")).toInt(), 5);
}

// Row 1's QTY change is valid. Row 2's forty-character NAME cannot fit VARCHAR(20).
TEST_F(DataSetTest, RefusedChangeStaysPendingAndOthersAreKept)
{
    open();
    ASSERT_TRUE(items.locate(QStringLiteral("ID"), 1));
    items.edit();
    items.fieldByName(QStringLiteral("QTY")).setValue(6);
    items.post();
    ASSERT_TRUE(items.locate(QStringLiteral("ID"), 2));
    items.edit();
    items.fieldByName(QStringLiteral("NAME")).setValue(QStringLiteral("a name far longer than twenty characters"));
    items.post();
    // One failure rolls back the whole apply: row 1 keeps QTY 5 in the database, and both changes
    // stay pending.
    EXPECT_EQ(items.applyUpdates(0), 1);
    EXPECT_EQ(items.changeCount(), 2);
    // The refused text is kept in the table, so the user can still correct it.
    EXPECT_EQ(items.fieldByName(QStringLiteral("NAME")).asString(),
              QStringLiteral("a name far longer than twenty characters"));
    EXPECT_EQ(scalar(other(), QStringLiteral("select QTY from ITEMS where ID = 1")).toInt(), 5);
    // The user shortens the text: now both changes go through.
    items.edit();
    items.fieldByName(QStringLiteral("NAME")).setValue(QStringLiteral("short"));
    items.post();
    EXPECT_EQ(items.applyUpdates(0), 0);
    EXPECT_EQ(scalar(other(), QStringLiteral("select QTY from ITEMS where ID = 1")).toInt(), 6);
    EXPECT_EQ(scalar(other(), QStringLiteral("select NAME from ITEMS where ID = 2")).toString(),
              QStringLiteral("short"));
}

// The timestamps carry four decimal places, and the prices are doubles computed by the database
// with no exact decimal form. Updating QTY must still find row 1 by the stored STAMP and PRICE as
// they were loaded.
TEST_F(DataSetTest, MatchesTimestampsWithTenthsOfMillisecondsAndInexactDoubles)
{
    const struct {
        const char* stamp;
        const char* price;
    } cases[] = {{"2024-03-01 10:00:00.1234", "0.1e0 + 0.2e0"},
                 {"2024-03-01 10:00:00.1239", "1e0 / 3e0"},
                 {"2024-03-01 23:59:59.9999", "2e0 / 7e0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stamp);
        execSql(other(), QStringLiteral("UPDATE ITEMS SET STAMP = TIMESTAMP '%1', PRICE = %2 WHERE ID = 1")
                          .arg(QString::fromLatin1(c.stamp), QString::fromLatin1(c.price)));
        // Opened again for each case so the loaded values are the ones just written. QTY is put
        // back to 5, and the table closed, before the next case.
        open();
        ASSERT_TRUE(items.locate(QStringLiteral("ID"), 1));
        items.edit();
        items.fieldByName(QStringLiteral("QTY")).setValue(77);
        items.post();
        EXPECT_EQ(items.applyUpdates(0), 0) << c.stamp << " " << items.lastApplyError().toStdString();
        EXPECT_EQ(scalar(other(), QStringLiteral("select QTY from ITEMS where ID = 1")).toInt(), 77) << c.stamp;
        execSql(other(), QStringLiteral("UPDATE ITEMS SET QTY = 5 WHERE ID = 1"));
        items.close();
    }
    // And a delete finds such a row as well.
    open();
    ASSERT_TRUE(items.locate(QStringLiteral("ID"), 1));
    items.remove();
    EXPECT_EQ(items.applyUpdates(0), 0);
    EXPECT_EQ(scalar(other(), QStringLiteral("select count(*) from ITEMS where ID = 1")).toInt(), 0);
}

// With deletes disallowed, the provider refuses the delete of the first row at apply time, not at
// remove().
TEST_F(DataSetTest, ProviderCanRefuseDeletes)
{
    provider.setDeletesAllowed(false);
    open();
    items.remove();
    // The refused delete counts as one failure and stays pending, and all four rows remain in the
    // database.
    EXPECT_EQ(items.applyUpdates(0), 1);
    EXPECT_EQ(items.changeCount(), 1);
    EXPECT_EQ(scalar(other(), QStringLiteral("select count(*) from ITEMS")).toInt(), 4);
}

// Unlike a vetoing handler, which returns false, a read-only table throws on each change.
TEST_F(DataSetTest, ReadOnlyDataSetRefusesChanges)
{
    items.setReadOnly(true);
    open();
    EXPECT_THROW(items.edit(), DatabaseError);
    EXPECT_THROW(items.append(), DatabaseError);
    EXPECT_THROW(items.remove(), DatabaseError);
}

// kinds is opened before the model reads any rows, so the lookup column has text to show.
TEST_F(DataSetTest, ItemModelShowsCaptionsVisibleFieldsAndDisplayTexts)
{
    DataSource source(&items);
    items.addLookupField(QStringLiteral("lkKind"), QStringLiteral("KID"), &kinds, QStringLiteral("KID"),
                         QStringLiteral("KNAME"));
    kinds.open();
    open();
    // Hiding five of the eight data fields leaves NAME, QTY and PRICE. With lkKind that makes four
    // columns, in field order.
    for (const char* hidden : {"ID", "KID", "NOTE", "STAMP", "FLAG"}) {
        items.fieldByName(QString::fromLatin1(hidden)).setVisible(false);
    }
    items.fieldByName(QStringLiteral("NAME")).setDisplayLabel(QStringLiteral("Name of the item"));
    items.fieldByName(QStringLiteral("PRICE")).setDisplayFormat(QStringLiteral("#,##0.00"));
    DataSetModel model(source);
    ASSERT_EQ(model.columnCount(), 4);
    // A header shows the display label when one is set, and the field name otherwise.
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name of the item"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("QTY"));
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("lkKind"));
    ASSERT_EQ(model.rowCount(), 4);
    // Column 2 is PRICE. Pear's 10 goes through the "#,##0.00" format, and apple's NULL shows as
    // empty text.
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("10.00"));
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), QString());
    // Apple's KID of 2 looks up "green".
    EXPECT_EQ(model.data(model.index(1, 3)).toString(), QStringLiteral("green"));
    EXPECT_EQ(items.recNo(), 1) << "reading rows leaves the cursor";
    items.last();
    items.remove();
    // The model follows the delete of the last row, through the DataSource it was given.
    EXPECT_EQ(model.rowCount(), 3);
}

// The cases show each part of a pattern: "," groups thousands, "0" always prints a digit, and "#"
// prints one only when needed. -0.001 rounds to 0.00 and shows no minus sign.
TEST(FormatFloatTest, Patterns)
{
    const struct {
        const char* pattern;
        double value;
        const char* text;
    } cases[] = {{"#,##0.00", 1234567.891, "1,234,567.89"},
                 {"0.00", 3, "3.00"},
                 {"0.##", 2.5, "2.5"},
                 {"0.##", 2, "2"},
                 {"#,##0", -1500, "-1,500"},
                 {"0.00", -0.001, "0.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(formatFloat(QString::fromLatin1(c.pattern), c.value), QString::fromLatin1(c.text)) << c.pattern;
    }
}
