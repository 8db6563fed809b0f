// The report queries of the module: the daily report with each of its filters and sources, the
// summary per product and customer, the pending weighings and the day notes.

#include "common/error.h"
#include "common/installation.h"
#include "common/messages.h"
#include "data/firebirddatamodule.h"
#include "platform/sql/clientdataset.h"
#include "platform/sql/field.h"
#include "platform/sql/sqlquery.h"
#include "support/recordingpresenter.h"
#include "support/testdatabase.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using common::MessageKind;
using data::TFirebirdDataModule;
using sql::ClientDataSet;
using M = data::TFirebirdDataModule;

namespace {

// Path of the database shared by the tests of this file, under its own file name.
QString databasePath()
{
    return testsupport::sharedSchemaDatabase(QStringLiteral("reportqueries.fdb"));
}

QString q(const char* text)
{
    return QString::fromUtf8(text);
}

// Parses an ISO date-time literal such as "2026-03-10T08:00:00".
QDateTime at(const char* text)
{
    return QDateTime::fromString(q(text), Qt::ISODate);
}

// The daily report filter, every id "any" unless a case sets it.
struct Filter {
    // True selects the editable report, which reads tblWeightsCopy; false the read-only one.
    bool editable = false;
    // Read-only reports read tblArchWeights when set; the editable report ignores it.
    bool archive = false;
    M::TWeightRecordSaveType saveType = M::wrstAll;
    // wdtAny keeps a weighing when either its first or its second time lies in the period.
    M::TWeightDateType dateType = M::wdtAny;
    // wctUndefined adds no condition on the net weight.
    M::TWeightCompleteType complete = M::wctUndefined;
    // Extra columns placed before the ticket number in the order by clause; empty orders by ticket
    // number alone.
    QString orderby;
    // The default period covers all of 2026-03-10, both bounds inclusive.
    QDateTime from = at("2026-03-10T00:00:00");
    QDateTime to = at("2026-03-10T23:59:59");
    // -1 means no condition on that column; 0 is a real id and filters like any other.
    int product = -1, company = -1, driver = -1, truck = -1, warehouse = -1, ticket = -1, user = -1, pc = -1;
    // Sixteen custom field ids: index 0 filters CF1ID, index 15 CF16ID.
    QList<int> custom = QList<int>(16, -1);
};

// Passes every filter member in the argument order of GetDailWeightsReportDataSet and returns the
// dataset it opened.
ClientDataSet* run(TFirebirdDataModule& m, const Filter& f)
{
    return m.GetDailWeightsReportDataSet(f.editable, f.archive, f.saveType, f.dateType, f.complete, f.orderby, f.from,
                                         f.to, f.product, f.company, f.driver, f.truck, f.warehouse, f.ticket, f.user,
                                         f.pc, f.custom);
}

// Walks the dataset from its first record to the end and collects the ticket numbers in dataset
// order; the cursor is left at the end.
QList<int> tickets(ClientDataSet& ds)
{
    QList<int> out;
    for (ds.first(); !ds.eof(); ds.next()) {
        out << ds.fieldByName(QStringLiteral("TICKETNUMBER")).asInteger();
    }
    return out;
}

// Weighings 100, 101 and 102 carry save types 0, 2 and 1 and user ids 1, 2 and 1; 102 has no net
// weight, and 101's net weight is 0.
class ReportQueriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* table : {"tblWeights", "tblWeightsCopy", "tblArchWeights", "tblTrucks", "DayNotes"}) {
            exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        }
        // 100: a sale inside the period; 101: first time before the period, second inside;
        // 102: pending, begun inside; 103: after the period.
        exec("INSERT INTO tblWeights (TBLID, TICKETNUMBER, FIRSTWEIGHT, FIRSTWEIGHTDATETIME, SECONDWEIGHT, "
             "SECONDWEIGHTDATETIME, NETWEIGHT, PRDID, CMPID, DRVID, TRKID, WHSID, USRID, PCID, CF1ID, CF16ID, "
             "RECORDSAVETYPE, PRICE) VALUES (1, 100, 9000, '2026-03-10 08:00:00', 7500, '2026-03-10 09:00:00', -1500, "
             "4, 1, 2, 3, 5, 1, 1, 7, 9, 0, 10)");
        exec(
            "INSERT INTO tblWeights (TBLID, TICKETNUMBER, FIRSTWEIGHT, FIRSTWEIGHTDATETIME, SECONDWEIGHT, "
            "SECONDWEIGHTDATETIME, NETWEIGHT, PRDID, CMPID, USRID, CF1ID, RECORDSAVETYPE, PRICE) VALUES (2, 101, 5000, "
            "'2026-03-09 22:00:00', 5000, '2026-03-10 07:00:00', 0, 0, 2, 2, 8, 2, 2.5)");
        exec("INSERT INTO tblWeights (TBLID, TICKETNUMBER, FIRSTWEIGHT, FIRSTWEIGHTDATETIME, PRDID, CMPID, USRID, "
             "RECORDSAVETYPE) VALUES (3, 102, 4000, '2026-03-10 12:00:00', 4, 1, 1, 1)");
        exec("INSERT INTO tblWeights (TBLID, TICKETNUMBER, FIRSTWEIGHT, FIRSTWEIGHTDATETIME, SECONDWEIGHT, "
             "SECONDWEIGHTDATETIME, NETWEIGHT, PRDID, CMPID) VALUES (4, 103, 3000, '2026-03-11 10:00:00', 3800, "
             "'2026-03-11 11:00:00', 800, 4, 1)");
    }
    void TearDown() override { common::appState() = savedState; }
    void exec(const QString& text) { testsupport::execSql(*other, text); }
    void exec(const char* text) { exec(q(text)); }

    const common::AppState savedState = common::appState();
    testsupport::RecordingPresenter presenter;
    std::unique_ptr<TFirebirdDataModule> module = testsupport::connectModule(databasePath());
    std::unique_ptr<TFirebirdDataModule> other = testsupport::connectModule(databasePath());
};

} // namespace

// Each filter is applied in the statement the database runs, and the default filter gives 100, 101
// and 102, since 101's second time and 102's first time lie in the period.
TEST_F(ReportQueriesTest, DailyReportAppliesEachFilterInTheDatabase)
{
    // The ordering rows trace as: Prdid desc puts 100 and 102 (product 4) before 101 (product 0),
    // the ticket breaking the tie; CmpId DESC puts 101 (company 2) first.
    const struct {
        const char* name;
        std::function<void(Filter&)> set;
        QList<int> expected;
    } cases[] = {
        {"any time in the period", [](Filter&) {}, {100, 101, 102}},
        {"first time in the period", [](Filter& f) { f.dateType = M::wdtFirstDate; }, {100, 102}},
        {"second time in the period", [](Filter& f) { f.dateType = M::wdtSecondDate; }, {100, 101}},
        {"bounds are inclusive",
         [](Filter& f) {
             f.dateType = M::wdtFirstDate;
             f.from = at("2026-03-10T08:00:00");
             f.to = at("2026-03-10T12:00:00");
         },
         {100, 102}},
        {"product", [](Filter& f) { f.product = 4; }, {100, 102}},
        {"product 0 is a product", [](Filter& f) { f.product = 0; }, {101}},
        {"company", [](Filter& f) { f.company = 2; }, {101}},
        {"driver", [](Filter& f) { f.driver = 2; }, {100}},
        {"truck", [](Filter& f) { f.truck = 3; }, {100}},
        {"warehouse", [](Filter& f) { f.warehouse = 5; }, {100}},
        {"ticket", [](Filter& f) { f.ticket = 102; }, {102}},
        {"user column", [](Filter& f) { f.user = 2; }, {101}},
        {"scale device", [](Filter& f) { f.pc = 1; }, {100}},
        {"custom field 1", [](Filter& f) { f.custom[0] = 8; }, {101}},
        {"custom field 16", [](Filter& f) { f.custom[15] = 9; }, {100}},
        {"recorded automatically", [](Filter& f) { f.saveType = M::wrstAuto; }, {100}},
        {"entered by hand", [](Filter& f) { f.saveType = M::wrstManual; }, {102}},
        {"edited", [](Filter& f) { f.saveType = M::wrstEdited; }, {101}},
        {"complete", [](Filter& f) { f.complete = M::wctComplete; }, {100, 101}},
        {"incomplete", [](Filter& f) { f.complete = M::wctUnCompletet; }, {102}},
        {"extra ordering before the ticket", [](Filter& f) { f.orderby = q("Prdid desc"); }, {100, 102, 101}},
        {"two ordering columns", [](Filter& f) { f.orderby = q("CmpId DESC, Prdid"); }, {101, 100, 102}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Filter f;
        c.set(f);
        ClientDataSet* ds = run(*module, f);
        ASSERT_NE(ds, nullptr);
        // With editable false the result must be the read-only dataset.
        EXPECT_EQ(ds, &module->clientDataSet(QStringLiteral("cdsDailyReportReadOnly"))) << c.name;
        EXPECT_EQ(tickets(*ds), c.expected) << c.name;
    }
}

// The user filter restricts to CurrentUserId only when enabled and applying; the user column is a
// separate condition, and with both set to different users nothing is left.
TEST_F(ReportQueriesTest, UserFilterAndUserColumnAreSeparateConditions)
{
    common::appState().CurrentUserId = 1;
    const struct {
        const char* name;
        bool enabled;
        bool applies;
        int userColumn;
        QList<int> expected;
    } cases[] = {{"filter alone", true, true, -1, {100, 102}},
                 {"filter not applying", true, false, -1, {100, 101, 102}},
                 {"filter off", false, true, -1, {100, 101, 102}},
                 {"filter and another user", true, true, 2, {}},
                 {"filter and the same user", true, true, 1, {100, 102}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        common::appState().UserFilterEnabled = c.enabled;
        common::appState().UserFilterApplies = c.applies;
        Filter f;
        f.user = c.userColumn;
        EXPECT_EQ(tickets(*run(*module, f)), c.expected) << c.enabled << c.applies << c.userColumn;
    }
}

// Editable reports read tblWeightsCopy whatever archive says; read-only reports read
// tblArchWeights or tblWeights, and the dataset of the other kind is always closed.
TEST_F(ReportQueriesTest, SourceTableFollowsEditableAndArchive)
{
    exec("INSERT INTO tblWeightsCopy (TBLID, TICKETNUMBER, FIRSTWEIGHTDATETIME, RECORDSAVETYPE) "
         "VALUES (1, 500, '2026-03-10 10:00:00', 0)");
    exec("INSERT INTO tblArchWeights (TBLID_AY, TBLID, TICKETNUMBER, FIRSTWEIGHTDATETIME, RECORDSAVETYPE, "
         "POSWEIGHTINTWOSTEPS) VALUES ('2025-1', 1, 900, '2026-03-10 10:00:00', 0, 0)");
    const struct {
        const char* name;
        bool editable;
        bool archive;
        const char* dataSet;
        QList<int> expected;
    } cases[] = {{"editable copies", true, false, "cdsDailyReport", {500}},
                 {"editable ignores the archive", true, true, "cdsDailyReport", {500}},
                 {"read-only archive", false, true, "cdsDailyReportReadOnly", {900}},
                 {"read-only weighings", false, false, "cdsDailyReportReadOnly", {100, 101, 102}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Filter f;
        f.editable = c.editable;
        f.archive = c.archive;
        ClientDataSet* ds = run(*module, f);
        EXPECT_EQ(ds, &module->clientDataSet(q(c.dataSet)));
        EXPECT_EQ(tickets(*ds), c.expected) << c.editable << c.archive;
        // The other report is always left closed.
        const char* otherName = c.editable ? "cdsDailyReportReadOnly" : "cdsDailyReport";
        EXPECT_FALSE(module->clientDataSet(q(otherName)).isActive());
    }
}

// A negative net weight counts as a sale and zero or more as a purchase: ticket 100's -1500 gives
// SellAmount 1500, ticket 101's 0 gives BuyAmount 0 and no SellAmount.
TEST_F(ReportQueriesTest, SalesAndPurchasesFollowTheSignOfTheNetWeight)
{
    ClientDataSet& ds = *run(*module, Filter{});
    ASSERT_TRUE(ds.locate(QStringLiteral("TICKETNUMBER"), 100));
    EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("SellAmount")).value().toDouble(), 1500.0);
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("BuyAmount")).isNull());
    EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("clcNetWeight")).value().toDouble(), 1500.0);
    ASSERT_TRUE(ds.locate(QStringLiteral("TICKETNUMBER"), 101));
    EXPECT_FALSE(ds.fieldByName(QStringLiteral("BuyAmount")).isNull());
    EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("BuyAmount")).value().toDouble(), 0.0);
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("SellAmount")).isNull());
    // Ticket 101's net weight is 0, so its 12.5 cannot come from the net weight times its price of
    // 2.5.
    EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("sumprice")).value().toDouble(), 12.5);
}

// The price display format is applied only when ReportPriceFormatGate holds any text; otherwise
// the formats stay empty, in both report kinds.
TEST_F(ReportQueriesTest, PriceFormatsAreSetOnlyThroughTheGate)
{
    common::appState().PriceDisplayFormat = QStringLiteral("#,##0.000");
    for (const bool editable : {false, true}) {
        for (const char* gate : {"", "on"}) {
            common::appState().ReportPriceFormatGate = q(gate);
            Filter f;
            f.editable = editable;
            ClientDataSet& ds = *run(*module, f);
            // A non-zero first character means the gate text is not empty.
            const QString expected = *gate ? QStringLiteral("#,##0.000") : QString();
            for (const char* field : {"PRICE", "PRODUCTUNITPRICE", "PRODUCTTOTALPRICE", "SumProductTotalPrice",
                                      editable ? "sumPrice" : "sumprice"}) {
                EXPECT_EQ(ds.fieldByName(q(field)).displayFormat(), expected) << field << editable << gate;
            }
        }
    }
}

// Every condition gets its own line; filter values are written into the text as literals, such as
// wrstManual as 1 and wctComplete as NetWeight IS NOT NULL, while only the period is bound as
// parameters.
TEST_F(ReportQueriesTest, StatementHasOneLinePerConditionAndBindsOnlyThePeriod)
{
    Filter f;
    f.saveType = M::wrstManual;
    f.dateType = M::wdtFirstDate;
    f.complete = M::wctComplete;
    f.product = 4;
    run(*module, f);
    const sql::SqlQuery& source = module->query(QStringLiteral("qrDailyReportReadOnly"));
    EXPECT_EQ(source.sql().split(QLatin1Char('\n')),
              QStringList({q("Select  * "), q("from tblWeights "),
                           q("where FirstWeightDateTime >= :sdt and FirstWeightDateTime <= :edt "),
                           q(" and RecordSaveType = 1 "), q(" and Prdid = 4 "), q(" and NetWeight IS NOT NULL "),
                           q("order by TicketNumber ")}));
    EXPECT_EQ(source.paramNames(), QStringList({q("sdt"), q("edt")}));
}

// Anything in orderby other than existing column names with an optional direction, separated by
// commas, throws common::Error and leaves the report closed.
TEST_F(ReportQueriesTest, OrderingThatIsNotPlainColumnsIsRefusedAndTheReportStaysClosed)
{
    for (const char* orderby : {"Prdid; delete from tblWeights", "(select 1 from rdb$database)", "NoSuchColumn",
                                "Prdid desc nulls first", "Prdid, ", "1"}) {
        Filter f;
        f.orderby = q(orderby);
        EXPECT_THROW(run(*module, f), common::Error) << orderby;
        EXPECT_FALSE(module->clientDataSet(QStringLiteral("cdsDailyReportReadOnly")).isActive()) << orderby;
    }
    // All four weighings remain, so none of the refused texts ran as a statement.
    EXPECT_EQ(testsupport::scalar(*other, QStringLiteral("select count(*) from tblWeights")).toInt(), 4);
}

// The summary groups by product and customer, adds up the absolute net weights and counts
// incomplete weighings too: 100's -1500 and 102's missing net give 1500 over a count of 2.
TEST_F(ReportQueriesTest, SummaryAddsAbsoluteNetWeightsAndCountsIncompleteWeighings)
{
    module->searchSummaryReport(at("2026-03-10T00:00:00"), at("2026-03-10T23:59:59"), M::wdtFirstDate);
    ClientDataSet& ds = module->clientDataSet(QStringLiteral("cdsSummaryReport"));
    ASSERT_TRUE(ds.isActive());
    ASSERT_EQ(ds.recordCount(), 1); // 100 and 102: product 4, company 1
    EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("SUM")).value().toDouble(), 1500.0);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("COUNT")).asInteger(), 2);

    // With wdtAny weighing 101 also falls in the period and forms a second group, product 0 and
    // company 2.
    module->searchSummaryReport(at("2026-03-10T00:00:00"), at("2026-03-10T23:59:59"), M::wdtAny);
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_TRUE(presenter.messages.isEmpty());

    module->CloseDatabase();
    presenter.messages.clear();
    // With the database closed the search closes the summary dataset and reports one error.
    module->searchSummaryReport(at("2026-03-10T00:00:00"), at("2026-03-10T23:59:59"), M::wdtAny);
    EXPECT_FALSE(ds.isActive());
    ASSERT_EQ(presenter.messages.size(), 1);
    EXPECT_EQ(presenter.messages[0].kind, MessageKind::Error);
}

// Pending weighings are those missing a weight; with the limit on, only those whose weight was
// taken less than the limit in hours ago are shown, so 24 hours ago falls outside a limit of 24.
TEST_F(ReportQueriesTest, PendingWeighingsHonourTheHoursLimit)
{
    exec("DELETE FROM tblWeights");
    exec("INSERT INTO tblTrucks (TRKID, TRKPLATE) VALUES (1, 'AB-1')");
    exec("INSERT INTO tblWeights (TBLID, TICKETNUMBER, TRKID, FIRSTWEIGHT, FIRSTWEIGHTDATETIME) "
         "VALUES (1, 23, 1, 1000, DATEADD(-23 HOUR TO CURRENT_TIMESTAMP))");
    exec("INSERT INTO tblWeights (TBLID, TICKETNUMBER, TRKID, FIRSTWEIGHT, FIRSTWEIGHTDATETIME) "
         "VALUES (2, 24, 1, 1000, DATEADD(-24 HOUR TO CURRENT_TIMESTAMP))");
    exec("INSERT INTO tblWeights (TBLID, TICKETNUMBER, TRKID, SECONDWEIGHT, SECONDWEIGHTDATETIME) "
         "VALUES (3, 25, 1, 1000, DATEADD(-2 HOUR TO CURRENT_TIMESTAMP))");
    // Ticket 26 has both weights and never counts as pending.
    exec("INSERT INTO tblWeights (TBLID, TICKETNUMBER, TRKID, FIRSTWEIGHT, SECONDWEIGHT) VALUES (4, 26, 1, 1, 2)");

    const struct {
        const char* name;
        bool on;
        int limit;
        QList<int> expected;
    } cases[] = {{"a day", true, 24, {23, 25}}, {"filter off", false, 24, {23, 24, 25}}, {"an hour", true, 1, {}}};
    // The dataset is taken once; each UpdateCarsHasUncompleteWeights call refreshes that same
    // dataset.
    ClientDataSet& ds = *module->GetCarsHasUncompleteWeights();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        common::appState().PendingHoursFilterOn = c.on;
        common::appState().PendingHoursLimit = c.limit;
        module->UpdateCarsHasUncompleteWeights();
        QList<int> seen;
        for (ds.first(); !ds.eof(); ds.next()) {
            seen << ds.fieldByName(QStringLiteral("TICKETNUMBER")).asInteger();
        }
        // Sorted because the test does not rely on the dataset's order.
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, c.expected) << c.on << c.limit;
    }
    common::appState().PendingHoursFilterOn = false;
    module->UpdateCarsHasUncompleteWeights();
    // Turning the limit off must also leave the dataset unfiltered.
    EXPECT_FALSE(ds.isFiltered());
    ASSERT_TRUE(ds.locate(QStringLiteral("TICKETNUMBER"), 25));
    // Ticket 25 has only a second weight, so its 2 hours are measured from that time.
    EXPECT_EQ(ds.fieldByName(QStringLiteral("HOURDIFF")).asInteger(), 2);
    // The plate and the ticket number are joined by a fixed word with single spaces.
    EXPECT_EQ(ds.fieldByName(QStringLiteral("PLATEWTICKET")).asString(), q("AB-1 بطاقة 25"));
}

// FilterDayNotes(false) opens the notes with none shown, true shows all in date order, and a date
// shows only the note stored at that day's midnight, not the 15:00 note of the same day.
TEST_F(ReportQueriesTest, DayNotesByDayOrAll)
{
    exec("INSERT INTO DayNotes (NOTEDATE, NOTES) VALUES ('2026-03-11 00:00:00', 'second day')");
    exec("INSERT INTO DayNotes (NOTEDATE, NOTES) VALUES ('2026-03-10 00:00:00', 'first day')");
    exec("INSERT INTO DayNotes (NOTEDATE, NOTES) VALUES ('2026-03-10 15:00:00', 'afternoon')");
    ClientDataSet& ds = *module->GetDayNotsDataSet();
    auto notes = [&ds] {
        QStringList out;
        for (ds.first(); !ds.eof(); ds.next()) {
            out << ds.fieldByName(QStringLiteral("NOTES")).asString();
        }
        return out;
    };
    module->FilterDayNotes(false);
    EXPECT_TRUE(ds.isActive());
    EXPECT_TRUE(notes().isEmpty());
    module->FilterDayNotes(true);
    EXPECT_EQ(notes(), QStringList({q("first day"), q("afternoon"), q("second day")}));
    module->FilterDayNotes(at("2026-03-10T17:45:00"));
    EXPECT_EQ(notes(), QStringList({q("first day")}));
}
