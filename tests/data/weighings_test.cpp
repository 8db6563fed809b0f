// Weighings and ticket numbering: issuing and stepping through ticket numbers with and without
// the per-user filter, restarting the numbering, copies, deletion and its log, printed tickets,
// archiving and emptying, the truck values and the checks, read back through a second connection.

#include "common/error.h"
#include "common/installation.h"
#include "common/messages.h"
#include "data/firebirddatamodule.h"
#include "platform/sql/clientdataset.h"
#include "platform/sql/databaseerror.h"
#include "platform/sql/sqlquery.h"
#include "support/recordingpresenter.h"
#include "support/testdatabase.h"

#include <QDateTime>

#include <algorithm>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

using data::TFirebirdDataModule;
using testsupport::execSql;
using testsupport::scalar;

namespace {

// Exercises the weighing operations of the data module on a shared Firebird file, preparing rows
// through a second connection and reading results back through it. Ticket numbers come from the
// gen_tblWeights_id generator and the stored TICKETNUMBER values, and the user filter kept in the
// global application state narrows first, last, next and previous numbers to the current user.
// Copies in tblWeightsCopy, the deletion log in DeletedWeights, archive rows in tblArchWeights and
// stock movements are checked after the bulk operations, along with truck tare values, RFID
// limits, the pending list and the scale name. A last test checks each operation's failure route:
// one shown message with a fallback result, silence, or a thrown common::Error.
QString databasePath()
{
    return testsupport::sharedSchemaDatabase(QStringLiteral("weighings.fdb"));
}

// Saves the global AppState when built and restores it before and after each test, because the
// tests change the current user and the filter flags.
class WeighingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every table the tests touch is emptied, including tblTrucks, tblRFIDs and tblPCs,
        // because rows are inserted there with fixed keys.
        for (const char* table : {"tblWeights", "tblWeightsCopy", "tblArchWeights", "DeletedWeights",
                                  "tblStockMovement", "tblTrucks", "tblRFIDs", "tblPCs"}) {
            execSql(*other, QStringLiteral("DELETE FROM ") + QLatin1String(table));
        }
        // Resets the generators so numbering starts again in each test and the expected numbers
        // are fixed.
        for (const char* generator : {"gen_tblWeights_id", "gen_DeletedWeights_id", "gen_tblStockMovement_id"}) {
            execSql(*other, QStringLiteral("SET GENERATOR %1 TO 0").arg(QLatin1String(generator)));
        }
        // Restores the state captured when the fixture was built, so no test starts from flags
        // left by another.
        common::appState() = savedState;
    }
    void TearDown() override { common::appState() = savedState; }

    // A weighing with the given ticket number and user; returns its key.
    int weighing(int ticket, int user = 1, const QString& more = {}, const QString& values = {})
    {
        // more names extra columns with a leading comma and values gives their values in the same
        // order; e.g. more ", NOTES" with values ", 'five'" stores NOTES = 'five'. FIRSTWEIGHT is
        // always 1000.
        execSql(*other, QStringLiteral("insert into tblWeights (TICKETNUMBER, USRID, FIRSTWEIGHT%1) values (%2, %3, "
                                       "1000%4)")
                            .arg(more)
                            .arg(ticket)
                            .arg(user)
                            .arg(values));
        // The key is found by ticket number, so each use of this helper within a test stores a
        // distinct number.
        return scalar(*other, QStringLiteral("select TBLID from tblWeights where TICKETNUMBER = %1").arg(ticket))
            .toInt();
    }
    int count(const QString& table, const QString& where = {})
    {
        // where must begin with a space, as it is appended directly after the table name.
        return scalar(*other, QStringLiteral("select count(*) from ") + table + where).toInt();
    }
    qint64 generator(const char* name)
    {
        // gen_id with a step of 0 reads the generator's current value without advancing it.
        return scalar(*other, QStringLiteral("select gen_id(%1, 0) from rdb$database").arg(QLatin1String(name)))
            .toLongLong();
    }

    // Declared before the connections so it is copied first, before any test body changes the
    // global state.
    const common::AppState savedState = common::appState();
    testsupport::RecordingPresenter presenter;
    std::unique_ptr<TFirebirdDataModule> other = testsupport::connectModule(databasePath());
    std::unique_ptr<TFirebirdDataModule> module = testsupport::connectModule(databasePath());
};

} // namespace

TEST_F(WeighingsTest, AnEmptyTableGivesTheStartingValues)
{
    // With no rows the new number is 1 and the others fall back: 0 for first and last, the given
    // number for next, and -1 when no ticket was printed.
    EXPECT_EQ(module->GetNewWeightTicketNumber(), 1.0);
    EXPECT_EQ(module->GetFirstTicketNumber(), 0);
    EXPECT_EQ(module->GetLastTicketNumber(), 0);
    EXPECT_EQ(module->GetNextTicketNumber(4), 4);
    EXPECT_EQ(module->get_last_printed_ticket(), -1);
    EXPECT_TRUE(presenter.messages.isEmpty());
}

TEST_F(WeighingsTest, SteppingThroughTicketsWithAndWithoutTheUserFilter)
{
    weighing(5, 3);
    weighing(7, 4);
    weighing(9, 3);
    // The filter reads these global values at call time, so changing them between calls changes
    // the results without reopening anything.
    common::AppState& state = common::appState();
    state.CurrentUserId = 3;

    struct Case {
        const char* name;
        bool enabled;
        bool applies;
        int first, last, nextOf5, nextOf7, nextOf9, prevOf5, prevOf6, prevOf9;
    };
    // Only when both flags are set does the stepping skip user 4's ticket 7: next of 5 becomes 9
    // and previous of 9 becomes 5. In every case next of 9 stays 9 and previous of 5 stays 5, so a
    // ticket without a neighbour returns itself, and previous of the missing 6 finds the nearest
    // smaller one, 5.
    const Case cases[] = {
        {"no filter", false, false, 5, 9, 7, 9, 9, 5, 5, 7},
        {"filter enabled only", true, false, 5, 9, 7, 9, 9, 5, 5, 7},
        {"filter applies only", false, true, 5, 9, 7, 9, 9, 5, 5, 7},
        {"user 3 only", true, true, 5, 9, 9, 9, 9, 5, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.UserFilterEnabled = c.enabled;
        state.UserFilterApplies = c.applies;
        EXPECT_EQ(module->GetFirstTicketNumber(), c.first);
        EXPECT_EQ(module->GetLastTicketNumber(), c.last);
        EXPECT_EQ(module->GetNextTicketNumber(5), c.nextOf5);
        EXPECT_EQ(module->GetNextTicketNumber(7), c.nextOf7);
        EXPECT_EQ(module->GetNextTicketNumber(9), c.nextOf9);
        EXPECT_EQ(module->GetPrevTicketNumber(5), c.prevOf5);
        EXPECT_EQ(module->GetPrevTicketNumber(6), c.prevOf6);
        EXPECT_EQ(module->GetPrevTicketNumber(9), c.prevOf9);
        EXPECT_EQ(module->GetNewWeightTicketNumber(), 10.0) << "a new number is taken over all users";
    }

    // The filter is still on from the last case, so a user with no weighings gets 0 for first and
    // last, as with an empty table.
    state.CurrentUserId = 8; // a user without weighings
    EXPECT_EQ(module->GetFirstTicketNumber(), 0);
    EXPECT_EQ(module->GetLastTicketNumber(), 0);
    EXPECT_TRUE(presenter.messages.isEmpty());
}

TEST_F(WeighingsTest, RestartingTheNumberingSetsTheGenerator)
{
    // The generator is set one below the start, and any start of 1 or less sets it to 0; e.g. a
    // start of 100 gives 99.
    const std::pair<int, qint64> cases[] = {{0, 0}, {-5, 0}, {1, 0}, {100, 99}};
    for (const auto& [first, expected] : cases) {
        SCOPED_TRACE(first);
        module->resetTicketNumbering(first);
        EXPECT_EQ(generator("gen_tblWeights_id"), expected);
    }
    // The next weighing recorded without a number takes the one the numbering restarted at.
    execSql(*other, QStringLiteral("insert into tblWeights (FIRSTWEIGHT) values (1)"));
    // The database filled TICKETNUMBER itself, giving 99 + 1 = 100.
    EXPECT_EQ(scalar(*other, QStringLiteral("select max(TICKETNUMBER) from tblWeights")).toInt(), 100);
}

TEST_F(WeighingsTest, TakenNumbersAreNeverGivenTwiceNorStoredOnes)
{
    struct Case {
        const char* name;
        std::vector<int> stored;   // weighings stored with these numbers by a program that numbers itself
        int restartAt;             // 0: the numbering is not restarted
        std::vector<int> expected; // three numbers taken one after the other, none stored
    };
    // A taken number is never one already stored: with 5, 7 and 9 stored and the generator at 0 it
    // starts at 10. A restart at 100 is kept because it lies above every stored number, while
    // restarts at 3 or 8 give one past the highest stored number, e.g. 21 with 20 stored.
    const Case cases[] = {
        {"empty table", {}, 0, {1, 2, 3}},
        {"numbers stored past the generator", {5, 7, 9}, 0, {10, 11, 12}},
        {"restarted past the stored numbers", {5, 7, 9}, 100, {100, 101, 102}},
        {"restarted below the stored numbers", {5, 7, 9}, 3, {10, 11, 12}},
        {"restarted between stored numbers", {5, 20}, 8, {21, 22, 23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty table and a generator at 0, independent of the case
        // before.
        execSql(*other, QStringLiteral("DELETE FROM tblWeights"));
        execSql(*other, QStringLiteral("SET GENERATOR gen_tblWeights_id TO 0"));
        for (int ticket : c.stored) {
            weighing(ticket);
        }
        if (c.restartAt != 0) {
            module->resetTicketNumbering(c.restartAt);
        }
        std::vector<int> taken;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            taken.push_back(module->TakeNewWeightTicketNumber());
        }
        EXPECT_EQ(taken, c.expected);
        // Reading the maximum takes nothing and is unchanged by what was taken.
        const int stored = c.stored.empty() ? 0 : *std::max_element(c.stored.begin(), c.stored.end());
        // GetNewWeightTicketNumber returns one past the highest stored number, so numbers taken
        // without creating a row do not raise it.
        EXPECT_EQ(module->GetNewWeightTicketNumber(), double(stored + 1));
    }
    // A weighing the database numbers itself follows the numbers taken.
    execSql(*other, QStringLiteral("insert into tblWeights (FIRSTWEIGHT) values (1)"));
    // After the last case the generator stands at 23, so the database-numbered row gets 24 and the
    // next number taken is 25.
    EXPECT_EQ(scalar(*other, QStringLiteral("select max(TICKETNUMBER) from tblWeights")).toInt(), 24);
    EXPECT_EQ(module->TakeNewWeightTicketNumber(), 25);
    EXPECT_TRUE(presenter.messages.isEmpty());
}

TEST_F(WeighingsTest, GetWeightsDataSetLoadsOneTicket)
{
    weighing(5, 1, QStringLiteral(", NOTES"), QStringLiteral(", 'five'"));
    weighing(6, 1, QStringLiteral(", NOTES"), QStringLiteral(", 'six'"));
    // true reloads the dataset for the given ticket, so it holds just that weighing.
    sql::ClientDataSet* ds = module->GetWeightsDataSet(true, 6);
    ASSERT_TRUE(ds->isActive());
    ASSERT_EQ(ds->recordCount(), 1);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("NOTES")).asString(), QStringLiteral("six"));

    execSql(*other, QStringLiteral("update tblWeights set NOTES = 'changed' where TICKETNUMBER = 6"));
    // false returns the same dataset without reloading, so neither the other ticket nor the change
    // made on the other connection shows.
    EXPECT_EQ(module->GetWeightsDataSet(false, 5), ds);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("NOTES")).asString(), QStringLiteral("six")) << "not reloaded";
    // An unknown ticket loads an empty dataset rather than failing.
    EXPECT_EQ(module->GetWeightsDataSet(true, 99)->recordCount(), 0);
}

TEST_F(WeighingsTest, CopyingTwiceKeepsOneCopyWithTheLatestValues)
{
    // CF1ID is set on the weighing so the check at the end can show which columns the copy leaves
    // out.
    const int id = weighing(12, 3, QStringLiteral(", NOTES, RFID, CF1ID"), QStringLiteral(", 'first', 'TAG', 4"));
    weighing(13, 3);
    module->CopyWeightRecord(id);
    execSql(*other,
            QStringLiteral("update tblWeights set NOTES = 'second', FIRSTWEIGHT = 2500 where TBLID = %1").arg(id));
    // The second copy replaces the first rather than adding a row, carrying the updated NOTES and
    // FIRSTWEIGHT.
    module->CopyWeightRecord(id);

    EXPECT_EQ(count(QStringLiteral("tblWeightsCopy")), 1);
    EXPECT_EQ(scalar(*other, QStringLiteral("select NOTES from tblWeightsCopy where TBLID = %1").arg(id)).toString(),
              QStringLiteral("second"));
    EXPECT_EQ(scalar(*other, QStringLiteral("select FIRSTWEIGHT from tblWeightsCopy")).toDouble(), 2500.0);
    EXPECT_EQ(scalar(*other, QStringLiteral("select TICKETNUMBER from tblWeightsCopy")).toInt(), 12);
    EXPECT_EQ(scalar(*other, QStringLiteral("select USRID from tblWeightsCopy")).toInt(), 3);
    EXPECT_TRUE(scalar(*other, QStringLiteral("select CF1ID from tblWeightsCopy")).isNull()) << "not a copied column";
}

TEST_F(WeighingsTest, DeletingAWeighingTakesItsCopyAndTheLogRecordsIt)
{
    // The deletion log takes the user from the global state, checked below as USRID = 6.
    common::appState().CurrentUserId = 6;
    const int id = weighing(12);
    const int kept = weighing(13);
    module->CopyWeightRecord(id);
    module->CopyWeightRecord(kept);

    // DeleteWeight takes a ticket number, not a key; it removes ticket 12 and its copy while
    // ticket 13 and its copy stay.
    module->DeleteWeight(12);
    EXPECT_EQ(count(QStringLiteral("tblWeights")), 1);
    EXPECT_EQ(count(QStringLiteral("tblWeightsCopy"), QStringLiteral(" where TBLID = %1").arg(kept)), 1);
    EXPECT_EQ(count(QStringLiteral("tblWeightsCopy")), 1);

    // Logging is a separate call keyed by TBLID; it stores the user, a deletion time and SYNC 0,
    // which set_deleted_ticket_sync_status then changes.
    module->add_ticket_to_deleted_tickets(id);
    EXPECT_EQ(count(QStringLiteral("DeletedWeights"),
                    QStringLiteral(" where TBLID = %1 and USRID = 6 and SYNC = 0 and DELETEDDATE is not null").arg(id)),
              1);
    module->set_deleted_ticket_sync_status(id, 1);
    EXPECT_EQ(scalar(*other, QStringLiteral("select SYNC from DeletedWeights where TBLID = %1").arg(id)).toInt(), 1);
    EXPECT_TRUE(presenter.messages.isEmpty());
}

TEST_F(WeighingsTest, TheLastPrintedTicketIsTheLatestStamp)
{
    const int a = weighing(1);
    const int b = weighing(2);
    weighing(3);
    EXPECT_EQ(module->get_last_printed_ticket(), -1) << "weighings that were never printed do not count";

    // Stamps b with the current time; the newest stamp decides the result.
    module->set_ticket_print_datetime(b);
    EXPECT_FALSE(
        scalar(*other, QStringLiteral("select PRINTDATETIME from tblWeights where TBLID = %1").arg(b)).isNull());
    EXPECT_EQ(module->get_last_printed_ticket(), b);

    // b is moved a day ahead, so a, stamped now, is still older and b stays the last printed.
    execSql(*other, QStringLiteral("update tblWeights set PRINTDATETIME = dateadd(1 day to PRINTDATETIME) where "
                                   "TBLID = %1")
                        .arg(b));
    execSql(*other, QStringLiteral("update tblWeights set PRINTDATETIME = current_timestamp where TBLID = %1").arg(a));
    EXPECT_EQ(module->get_last_printed_ticket(), b);
}

TEST_F(WeighingsTest, ArchivingMovesEveryWeighingUnderTheYearAndRestartsNumbering)
{
    // An explicit key of 12 makes the archive key predictable: TBLID_AY joins the key and the year
    // as "12_2024".
    execSql(*other, QStringLiteral("insert into tblWeights (TBLID, TICKETNUMBER, USRID, RFID, CF16ID, NOTES) "
                                   "values (12, 40, 2, 'TAG', 7, 'kept')"));
    weighing(41);
    module->CopyWeightRecord(12);
    // Logs a deletion for a key that has no weighing, to show the log is emptied as well.
    module->add_ticket_to_deleted_tickets(99);

    // Archiving copies every weighing to tblArchWeights under the year, then empties weighings,
    // copies and the deletion log and sets both generators to 0.
    ASSERT_TRUE(module->archive_all_weight_records(2024));
    EXPECT_EQ(count(QStringLiteral("tblArchWeights"), QStringLiteral(" where ARCHYEAR = 2024")), 2);
    // The joined columns show the archive row keeps the ticket number, RFID, CF16ID and notes of
    // the weighing.
    EXPECT_EQ(scalar(*other, QStringLiteral("select TICKETNUMBER || '|' || RFID || '|' || CF16ID || '|' || NOTES "
                                            "from tblArchWeights where TBLID_AY = '12_2024' and ARCHYEAR = 2024"))
                  .toString(),
              QStringLiteral("40|TAG|7|kept"));
    for (const char* table : {"tblWeights", "tblWeightsCopy", "DeletedWeights"}) {
        EXPECT_EQ(count(QLatin1String(table)), 0) << table;
    }
    EXPECT_EQ(generator("gen_tblWeights_id"), 0);
    EXPECT_EQ(generator("gen_DeletedWeights_id"), 0);

    // A second run for the same year adds its weighings beside the earlier ones.
    weighing(1);
    ASSERT_TRUE(module->archive_all_weight_records(2024));
    EXPECT_EQ(count(QStringLiteral("tblArchWeights"), QStringLiteral(" where ARCHYEAR = 2024")), 3);
    EXPECT_TRUE(presenter.messages.isEmpty());
}

TEST_F(WeighingsTest, AFailedArchiveChangesNothing)
{
    execSql(*other, QStringLiteral("insert into tblWeights (TBLID, TICKETNUMBER) values (12, 40)"));
    // An archive row with key "12_2024" already exists, which makes archiving weighing 12 for 2024
    // fail.
    execSql(*other, QStringLiteral("insert into tblArchWeights (TBLID_AY, ARCHYEAR, TBLID, TICKETNUMBER, "
                                   "RECORDSAVETYPE, POSWEIGHTINTWOSTEPS) values ('12_2024', 2024, 12, 3, 0, 0)"));
    module->CopyWeightRecord(12);
    // The generator is set to 40 to show that a failed archive leaves it there rather than
    // restarting it.
    execSql(*other, QStringLiteral("SET GENERATOR gen_tblWeights_id TO 40"));

    // One Error message is shown, every table keeps its rows, and no transaction is left open, so
    // all steps were undone together.
    EXPECT_FALSE(module->archive_all_weight_records(2024));
    ASSERT_EQ(presenter.messages.size(), 1);
    EXPECT_EQ(presenter.messages[0].kind, common::MessageKind::Error);
    EXPECT_EQ(count(QStringLiteral("tblWeights")), 1);
    EXPECT_EQ(count(QStringLiteral("tblWeightsCopy")), 1);
    EXPECT_EQ(scalar(*other, QStringLiteral("select TICKETNUMBER from tblArchWeights")).toInt(), 3);
    EXPECT_EQ(generator("gen_tblWeights_id"), 40);
    EXPECT_FALSE(module->DBConnection.inTransaction());
}

TEST_F(WeighingsTest, EmptyingTheWeighingsAlsoEmptiesStockMovementsAndRestartsNumbering)
{
    const auto movement = [this] {
        execSql(*other, QStringLiteral("insert into tblStockMovement (PRDID, MOVMENTTYPE, USRID, MOVEMENTDATE) "
                                       "values (1, 1, 1, current_timestamp)"));
    };
    weighing(40);
    module->CopyWeightRecord(scalar(*other, QStringLiteral("select TBLID from tblWeights")).toInt());
    module->add_ticket_to_deleted_tickets(1);
    movement();
    movement();
    // The stock movement dataset is opened to check that it stays open and shows the emptied table
    // afterwards.
    sql::ClientDataSet& movements = module->clientDataSet(QStringLiteral("cdsStockMovement"));
    movements.open();
    ASSERT_EQ(movements.recordCount(), 2);

    // Empties weighings, copies, deletion log and stock movements, and sets all three generators
    // to 0.
    ASSERT_TRUE(module->delete_all_weight_records());
    for (const char* table : {"tblWeights", "tblWeightsCopy", "DeletedWeights", "tblStockMovement"}) {
        EXPECT_EQ(count(QLatin1String(table)), 0) << table;
    }
    for (const char* name : {"gen_tblWeights_id", "gen_DeletedWeights_id", "gen_tblStockMovement_id"}) {
        EXPECT_EQ(generator(name), 0) << name;
    }
    EXPECT_TRUE(movements.isActive());
    // The open dataset shows zero rows without the test reopening it.
    EXPECT_EQ(movements.recordCount(), 0);

    // Emptying the stock movements alone keeps their numbering running.
    movement();
    movement();
    // Only the table is emptied: the generator keeps 2 from the two movements just added.
    ASSERT_TRUE(module->delete_all_stock_movement());
    EXPECT_EQ(count(QStringLiteral("tblStockMovement")), 0);
    EXPECT_EQ(generator("gen_tblStockMovement_id"), 2);
    EXPECT_TRUE(presenter.messages.isEmpty());
}

TEST_F(WeighingsTest, TareWeightIsRememberedWithItsTime)
{
    execSql(*other, QStringLiteral("insert into tblTrucks (TRKID, TRKPLATE, EMPTYWEIGHT, TAREWEIGHTDATETIME) "
                                   "values (1, 'AB12', 7200.5, '2024-03-01 08:00:00')"));
    execSql(*other, QStringLiteral("insert into tblTrucks (TRKID, TRKPLATE) values (2, 'CD34')"));
    // Matches the TAREWEIGHTDATETIME stored for truck 1.
    const QDateTime stamp(QDate(2024, 3, 1), QTime(8, 0));

    // when is filled for a known truck, set to null for a truck without a tare, and left as passed
    // for an unknown truck.
    QVariant when = QStringLiteral("caller's");
    // The tare comes back as text, e.g. 7200.5 as "7200.5".
    EXPECT_EQ(module->GetTruckLastTareWeight(1, when), QStringLiteral("7200.5"));
    EXPECT_EQ(when.toDateTime(), stamp);
    EXPECT_EQ(module->GetTruckLastTareWeight(2, when), QString());
    EXPECT_TRUE(when.isNull());
    when = QStringLiteral("caller's");
    EXPECT_EQ(module->GetTruckLastTareWeight(99, when), QString());
    EXPECT_EQ(when, QVariant(QStringLiteral("caller's"))) << "an unknown truck leaves the caller's value";
    EXPECT_EQ(module->GetTruckLastTareWeightDateTime(1).toDateTime(), stamp);
    EXPECT_TRUE(module->GetTruckLastTareWeightDateTime(99).isNull());

    // Writing the same tare again keeps the stored time; only a changed weight takes a new one.
    module->UpdateTruckLastTareWeight(1, 7200.5);
    EXPECT_EQ(scalar(*other, QStringLiteral("select TAREWEIGHTDATETIME from tblTrucks where TRKID = 1")).toDateTime(),
              stamp)
        << "the same tare keeps its time";
    // Truck 2 had no tare at all, so storing one also gives it a time.
    for (const auto& [truck, weight] : {std::pair{1, 7300.0}, std::pair{2, 6100.0}}) {
        SCOPED_TRACE(truck);
        module->UpdateTruckLastTareWeight(truck, weight);
        EXPECT_EQ(
            scalar(*other, QStringLiteral("select EMPTYWEIGHT from tblTrucks where TRKID = %1").arg(truck)).toDouble(),
            weight);
        EXPECT_NE(scalar(*other, QStringLiteral("select TAREWEIGHTDATETIME from tblTrucks where TRKID = %1").arg(truck))
                      .toDateTime(),
                  stamp);
    }

    // The note is non-Latin text, to show it is stored and read back unchanged.
    module->UpdateTruckNote(2, QStringLiteral("ملاحظة"));
    EXPECT_EQ(scalar(*other, QStringLiteral("select NOTES from tblTrucks where TRKID = 2")).toString(),
              QStringLiteral("ملاحظة"));
}

TEST_F(WeighingsTest, TruckChecks)
{
    struct Truck {
        int id;
        const char* tare;
        const char* lock;
        bool needsUpdate;
    };
    // Here the result follows LOCKTARE: 0 gives true whether or not a tare is stored, while 1 and
    // null give false.
    const Truck trucks[] = {
        {1, "null", "0", true}, {2, "5000", "0", true}, {3, "5000", "1", false}, {4, "5000", "null", false}};
    for (const Truck& t : trucks) {
        execSql(*other, QStringLiteral("insert into tblTrucks (TRKID, TRKPLATE, EMPTYWEIGHT, LOCKTARE) values "
                                       "(%1, 'P%1', %2, %3)")
                            .arg(t.id)
                            .arg(QLatin1String(t.tare), QLatin1String(t.lock)));
    }
    for (const Truck& t : trucks) {
        EXPECT_EQ(module->isNeedToUpdateTareWeight(t.id), t.needsUpdate) << t.id;
    }
    // An unknown truck gives false.
    EXPECT_FALSE(module->isNeedToUpdateTareWeight(99));

    // The plate matches exactly; the latest weighing of the truck wins.
    execSql(*other, QStringLiteral("insert into tblTrucks (TRKID, TRKPLATE) values (10, 'AB12')"));
    weighing(1, 1, QStringLiteral(", TRKID"), QStringLiteral(", 10"));
    const int latest = weighing(2, 1, QStringLiteral(", TRKID"), QStringLiteral(", 10"));
    // Returns the key of the newest weighing of the truck with that plate, as a double; the plate
    // compares with case, so "ab12" finds nothing and gives -1.
    EXPECT_EQ(module->GetLastTruckWeightId(QStringLiteral("AB12")), double(latest));
    EXPECT_EQ(module->GetLastTruckWeightId(QStringLiteral("ab12")), -1.0);
}

TEST_F(WeighingsTest, RfidTicketLimits)
{
    execSql(*other, QStringLiteral("insert into tblRFIDs (RFID, TICKETSLIMIT) values ('ab12', 3)"));
    execSql(*other, QStringLiteral("insert into tblRFIDs (RFID, TICKETSLIMIT) values ('free', null)"));
    // An RFID missing from tblRFIDs is refused; one with a null limit is accepted, and "FREE"
    // finds the row "free", so this look-up ignores case.
    EXPECT_FALSE(module->RFIDTicketsLimitIsOk(QStringLiteral("unknown")));
    EXPECT_TRUE(module->RFIDTicketsLimitIsOk(QStringLiteral("FREE")));

    weighing(1, 1, QStringLiteral(", RFID"), QStringLiteral(", 'Ab12'"));
    weighing(2, 1, QStringLiteral(", RFID"), QStringLiteral(", 'AB12'"));
    // Weighings count whatever the case of their RFID: two against a limit of 3 pass, and a third
    // reaches the limit and is refused.
    EXPECT_TRUE(module->RFIDTicketsLimitIsOk(QStringLiteral("AB12")));
    weighing(3, 1, QStringLiteral(", RFID"), QStringLiteral(", 'ab12'"));
    EXPECT_FALSE(module->RFIDTicketsLimitIsOk(QStringLiteral("AB12")));
}

TEST_F(WeighingsTest, PendingWeighingsListIsComparedWithTheTable)
{
    // Before the pending list is opened the check gives false with an Information message reading
    // CommandFailed and leaves qrTempQuery closed.
    EXPECT_FALSE(module->isNeedToUpdatePendingTickts()) << "the list was never opened";
    ASSERT_EQ(presenter.messages.size(), 1);
    EXPECT_EQ(presenter.messages[0].text, common::message(common::Msg::CommandFailed));
    EXPECT_EQ(presenter.messages[0].kind, common::MessageKind::Information);
    EXPECT_FALSE(module->query(QStringLiteral("qrTempQuery")).isActive());

    // Ticket 1 has both weights and ticket 2 only the first, so only ticket 2 is pending when the
    // list opens.
    execSql(*other,
            QStringLiteral("insert into tblWeights (TICKETNUMBER, FIRSTWEIGHT, SECONDWEIGHT) values (1, 1, 2)"));
    execSql(*other, QStringLiteral("insert into tblWeights (TICKETNUMBER, FIRSTWEIGHT) values (2, 1)"));
    sql::ClientDataSet& pending = *module->GetCarsHasUncompleteWeights();
    pending.open();
    // Right after opening, the list agrees with the table.
    EXPECT_FALSE(module->isNeedToUpdatePendingTickts());
    execSql(*other, QStringLiteral("insert into tblWeights (TICKETNUMBER, SECONDWEIGHT) values (3, 1)"));
    // A row added on the other connection makes the table differ from the open list, so an update
    // is needed.
    EXPECT_TRUE(module->isNeedToUpdatePendingTickts());
    // qrTempQuery is closed again after the comparison, and no further message was shown.
    EXPECT_FALSE(module->query(QStringLiteral("qrTempQuery")).isActive());
    EXPECT_EQ(presenter.messages.size(), 1);
}

TEST_F(WeighingsTest, ScaleDeviceName)
{
    execSql(*other, QStringLiteral("insert into tblPCs (PCID, SCALENAME) values (4, 'North scale')"));
    // The device name is read from the PC list dataset and throws while that dataset is closed.
    EXPECT_THROW(module->get_weight_device_name(4), sql::DatabaseError) << "the device list is closed";
    module->GetIpcTableDataSet()->open();
    EXPECT_EQ(module->get_weight_device_name(4), QStringLiteral("North scale"));
    // An unknown PC gives an empty name.
    EXPECT_EQ(module->get_weight_device_name(5), QString());
}

TEST_F(WeighingsTest, DatabaseErrorsTakeEachOperationsRoute)
{
    weighing(7);
    // Closing the connection makes every later module call fail, while other still reads the
    // table.
    module->DBConnection.close();

    struct Reported {
        const char* name;
        std::function<bool()> call; // true when the result is the stated fallback
    };
    // Each of these shows exactly one Error message and returns its fallback: 0 for first and
    // last, the given number for next and previous, and false for the bulk operations.
    const Reported reported[] = {
        {"GetFirstTicketNumber",
         [&] {
             return module->GetFirstTicketNumber() == 0;
         }},
        {"GetLastTicketNumber",
         [&] {
             return module->GetLastTicketNumber() == 0;
         }},
        {"GetNextTicketNumber",
         [&] {
             return module->GetNextTicketNumber(3) == 3;
         }},
        {"GetPrevTicketNumber",
         [&] {
             return module->GetPrevTicketNumber(8) == 8;
         }},
        {"DeleteWeight",
         [&] {
             module->DeleteWeight(7);
             return true;
         }},
        {"delete_all_stock_movement",
         [&] {
             return !module->delete_all_stock_movement();
         }},
        {"delete_all_weight_records",
         [&] {
             return !module->delete_all_weight_records();
         }},
        {"archive_all_weight_records",
         [&] {
             return !module->archive_all_weight_records(2024);
         }},
    };
    for (const Reported& r : reported) {
        SCOPED_TRACE(r.name);
        // Cleared for each entry so every operation must show its own single message.
        presenter.messages.clear();
        EXPECT_TRUE(r.call());
        ASSERT_EQ(presenter.messages.size(), 1);
        EXPECT_EQ(presenter.messages[0].kind, common::MessageKind::Error);
    }

    presenter.messages.clear();
    // The truck operations neither show a message nor throw, and the tare look-up leaves when at
    // the caller's value.
    QVariant when = 5;
    EXPECT_EQ(module->GetTruckLastTareWeight(1, when), QString());
    EXPECT_EQ(when, QVariant(5));
    EXPECT_TRUE(module->GetTruckLastTareWeightDateTime(1).isNull());
    module->UpdateTruckLastTareWeight(1, 1.0);
    module->UpdateTruckNote(1, QStringLiteral("n"));
    EXPECT_TRUE(presenter.messages.isEmpty()) << "the truck values fail silently";

    // The remaining operations show nothing and throw common::Error, leaving the reporting to the
    // caller.
    EXPECT_THROW(module->GetNewWeightTicketNumber(), common::Error);
    EXPECT_THROW(module->TakeNewWeightTicketNumber(), common::Error);
    EXPECT_THROW(module->resetTicketNumbering(5), common::Error);
    EXPECT_THROW(module->CopyWeightRecord(1), common::Error);
    EXPECT_THROW(module->set_ticket_print_datetime(1), common::Error);
    EXPECT_THROW(module->RFIDTicketsLimitIsOk(QStringLiteral("x")), common::Error);
    EXPECT_TRUE(presenter.messages.isEmpty());
    EXPECT_EQ(count(QStringLiteral("tblWeights")), 1) << "nothing was deleted";
}
