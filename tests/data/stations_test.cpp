// Several stations on one Firebird server: station processes of their own recording weighings
// while another runs the reports, and a server that goes away under a station and comes back.

#include "common/error.h"
#include "common/messages.h"
#include "data/firebirddatamodule.h"
#include "platform/sql/clientdataset.h"
#include "support/recordingpresenter.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"
#include "support/testserver.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace testsupport;

namespace {

// Four stations with 60 weighings each make 240 weighings, and when every station takes its
// numbers the tickets must be exactly 1 to 240.
constexpr int kStations = 4;
constexpr int kWeighingsPerStation = 60;

// What finish collects from one station's standard output, sorted by the prefix of each line.
struct StationRun {
    QStringList tickets;
    QStringList errors;   // "error: ..." lines
    QStringList messages; // "message: ..." lines
    QString summary;      // the last line of a report station
    int exitCode = -1;
};

// Passes the database string and password to data_station through the environment, not the
// arguments; if the process does not start within 10 s this is reported, but the handle is still
// returned.
std::unique_ptr<QProcess> startStation(const ServerInstance& server, const QString& database, const QStringList& args)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MORVENDA_STATION_DATABASE"), database);
    env.insert(QStringLiteral("MORVENDA_STATION_PASSWORD"), server.password);
    p->setProcessEnvironment(env);
    // The station's stderr goes straight to the test's stderr, so readAllStandardOutput in finish
    // sees only stdout lines.
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(binDir() + QStringLiteral("/data_station"), args);
    EXPECT_TRUE(p->waitForStarted(10000)) << p->errorString().toStdString();
    return p;
}

// Waits up to 280 s. "ticket " lines keep only the text after the 7-character prefix, error and
// message lines are kept whole, and any other line overwrites summary, so the last such line is
// kept.
StationRun finish(QProcess& p)
{
    EXPECT_TRUE(p.waitForFinished(280000)) << "a station did not finish";
    StationRun run;
    run.exitCode = p.exitCode();
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QStringLiteral("ticket "))) {
            run.tickets << line.mid(7);
        } else if (line.startsWith(QStringLiteral("error: "))) {
            run.errors << line;
        } else if (line.startsWith(QStringLiteral("message: "))) {
            run.messages << line;
        } else {
            run.summary = line;
        }
    }
    return run;
}

// A station may lose the race for a ticket number to another station: the database refuses the
// second insert of the number, the station reports that its changes were not saved and asks again.
bool isLostTicketRace(const QString& line)
{
    // The line must start with the prefix recordWeighing writes followed by the ChangesNotSaved
    // text, and it must name the unique constraint on ticket numbers.
    const QString expected = QStringLiteral("error: first weighing: ") + common::message(common::Msg::ChangesNotSaved);
    return line.startsWith(expected) && line.contains(QStringLiteral("UQ_TBLWEIGHTS_TICKETNUMBER"));
}

// Turns column values into strings so they compare with the ticket strings printed by the
// stations; duplicate values collapse into one entry.
QSet<QString> asSet(const QVariantList& values)
{
    QSet<QString> out;
    for (const QVariant& v : values) {
        out.insert(v.toString());
    }
    return out;
}

} // namespace

TEST(StationsTest, FourStationsRecordWhileReportsRunAndOneArchivesTheYear)
{
    const ServerInstance server = runServer();
    if (!server.isRunning()) {
        GTEST_SKIP() << "no test server (run through ./test.sh)";
    }
    const QString database = createServerDatabase(server, QStringLiteral("stations.fdb"));
    const QString stopFile = freshFolder(QStringLiteral("stations")) + QStringLiteral("/stop");

    // The reporter starts first and keeps looping until the stop file exists, so its reports
    // overlap all of the recording.
    auto reporter = startStation(server, database, {QStringLiteral("report"), stopFile});
    std::vector<std::unique_ptr<QProcess>> recorders;
    for (int s = 1; s <= kStations; ++s) {
        recorders.push_back(startStation(server, database,
                                         {QStringLiteral("record"), QString::number(s), QString::number(kWeighingsPerStation)}));
    }
    std::vector<StationRun> runs;
    for (auto& r : recorders) {
        runs.push_back(finish(*r));
    }
    // The stop file is created only after every recorder has finished; this ends the reporter's
    // loop, and it then prints "reports N".
    QFile(stopFile).open(QIODevice::WriteOnly);
    const StationRun reports = finish(*reporter);

    QSet<QString> recorded;
    for (int s = 0; s < kStations; ++s) {
        SCOPED_TRACE("station " + std::to_string(s + 1));
        const StationRun& run = runs[size_t(s)];
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.tickets.size(), kWeighingsPerStation);
        // Stations that take their numbers never race for one.
        EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join(QLatin1Char('\n')).toStdString();
        for (const QString& t : run.tickets) {
            // The same ticket printed by two stations would mean two weighings were given one
            // number.
            EXPECT_FALSE(recorded.contains(t)) << "ticket " << t.toStdString() << " recorded twice";
            recorded.insert(t);
        }
    }
    // No number skipped either: nothing taken was left unstored.
    QSet<QString> consecutive;
    // consecutive holds "1" through "240", so equality with recorded means no gaps and no extra
    // numbers.
    for (int n = 1; n <= kStations * kWeighingsPerStation; ++n) {
        consecutive.insert(QString::number(n));
    }
    EXPECT_EQ(recorded, consecutive);
    EXPECT_EQ(reports.exitCode, 0);
    EXPECT_TRUE(reports.errors.isEmpty()) << reports.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(reports.messages.isEmpty()) << reports.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(reports.summary.startsWith(QStringLiteral("reports "))) << reports.summary.toStdString();

    // What the database holds, read over a connection of the test's own.
    auto reader = connectServerModule(server, database);
    const int total = kStations * kWeighingsPerStation;
    // The stored numbers must be exactly the printed ones, and there must be 240 rows, so no row
    // exists that a station did not report.
    EXPECT_EQ(asSet(column(*reader, QStringLiteral("select TICKETNUMBER from tblWeights"))), recorded);
    EXPECT_EQ(scalar(*reader, QStringLiteral("select count(*) from tblWeights")).toInt(), total);
    // Every weighing whole: both weights, their times, and the net weight of the two.
    EXPECT_EQ(scalar(*reader, QStringLiteral("select count(*) from tblWeights where SECONDWEIGHT is null or "
                                             "SECONDWEIGHTDATETIME is null or FIRSTWEIGHTDATETIME is null or "
                                             "SECONDWEIGHTRECORDED is distinct from 'Y' or "
                                             "NETWEIGHT is distinct from SECONDWEIGHT - FIRSTWEIGHT"))
                  .toInt(),
              0);
    // Each station's PCID must appear on exactly 60 rows.
    for (int s = 1; s <= kStations; ++s) {
        EXPECT_EQ(scalar(*reader, QStringLiteral("select count(*) from tblWeights where PCID = %1").arg(s)).toInt(),
                  kWeighingsPerStation)
            << "station " << s;
    }

    // Archiving under the current year is expected to leave tblWeights empty and to put the same
    // 240 ticket numbers into tblArchWeights under that year.
    const int year = QDate::currentDate().year();
    auto archiver = startStation(server, database, {QStringLiteral("archive"), QString::number(year)});
    const StationRun archived = finish(*archiver);
    EXPECT_EQ(archived.exitCode, 0);
    EXPECT_EQ(archived.summary, QStringLiteral("archived"));
    EXPECT_TRUE(archived.messages.isEmpty()) << archived.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(scalar(*reader, QStringLiteral("select count(*) from tblWeights")).toInt(), 0);
    EXPECT_EQ(asSet(column(*reader, QStringLiteral("select TICKETNUMBER from tblArchWeights where ArchYear = %1")
                                        .arg(year))),
              recorded);
    EXPECT_EQ(scalar(*reader, QStringLiteral("select count(*) from tblArchWeights")).toInt(), total);
}

// Stations that number by the maximum can collide with any other station; each collision must show
// up as a lost-race error line and be retried, until 160 distinct tickets are stored.
TEST(StationsTest, StationsThatTakeNumbersShareTheDatabaseWithOnesThatNumberByTheMaximum)
{
    const ServerInstance server = runServer();
    if (!server.isRunning()) {
        GTEST_SKIP() << "no test server (run through ./test.sh)";
    }
    const QString database = createServerDatabase(server, QStringLiteral("stations-mixed.fdb"));
    constexpr int kEach = 40;
    // Stations 1 and 3 take their numbers; stations 2 and 4 read the stored maximum plus one.
    const char* ways[] = {"take", "max", "take", "max"};
    std::vector<std::unique_ptr<QProcess>> recorders;
    for (int s = 1; s <= 4; ++s) {
        recorders.push_back(startStation(server, database,
                                         {QStringLiteral("record"), QString::number(s), QString::number(kEach),
                                          QLatin1String(ways[s - 1])}));
    }
    QSet<QString> recorded;
    for (int s = 1; s <= 4; ++s) {
        SCOPED_TRACE(std::string("station ") + std::to_string(s) + " (" + ways[s - 1] + ")");
        const StationRun run = finish(*recorders[size_t(s - 1)]);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.tickets.size(), kEach);
        // A number another station stored first is refused, said so, and a new one asked for.
        for (const QString& e : run.errors) {
            EXPECT_TRUE(isLostTicketRace(e)) << e.toStdString();
        }
        EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join(QLatin1Char('\n')).toStdString();
        for (const QString& t : run.tickets) {
            EXPECT_FALSE(recorded.contains(t)) << "ticket " << t.toStdString() << " recorded twice";
            recorded.insert(t);
        }
    }
    auto reader = connectServerModule(server, database);
    EXPECT_EQ(asSet(column(*reader, QStringLiteral("select TICKETNUMBER from tblWeights"))), recorded);
    // 4 * 40 = 160 rows must have a second weight, so every recorded ticket was completed.
    EXPECT_EQ(scalar(*reader, QStringLiteral("select count(*) from tblWeights where SECONDWEIGHT is not null")).toInt(),
              4 * kEach);
}

namespace {

// An archive row that takes seconds to write, so that the server can be stopped in the middle of
// the archive's transaction.
const QString kSlowArchive = QStringLiteral(
    "CREATE TRIGGER slow_archive FOR tblArchWeights AFTER INSERT AS\n"
    "DECLARE t0 TIMESTAMP;\n"
    "BEGIN\n"
    "  IF (NEW.TICKETNUMBER = 2) THEN BEGIN\n"
    "    t0 = CAST('NOW' AS TIMESTAMP);\n"
    "    WHILE (DATEDIFF(MILLISECOND FROM t0 TO CAST('NOW' AS TIMESTAMP)) < 8000) DO t0 = t0;\n"
    "  END\n"
    "END");

} // namespace

TEST(ServerFaultTest, AStoppedServerFailsTheOperationUndoesItAndTheNextOneReconnects)
{
    // The shared server only gates the test; the halts below apply to the PrivateServer, which
    // this test starts and stops itself.
    if (!runServer().isRunning()) {
        GTEST_SKIP() << "no test server (run through ./test.sh)";
    }
    PrivateServer server;
    ASSERT_TRUE(server.instance().isRunning());
    const QString database = createServerDatabase(server.instance(), QStringLiteral("faults.fdb"));
    auto station = connectServerModule(server.instance(), database);
    // Three complete weighings with tickets 1 to 3, so the archive has a ticket 2 to slow down on.
    for (int ticket = 1; ticket <= 3; ++ticket) {
        execSql(*station, QStringLiteral("insert into tblWeights (TICKETNUMBER, FIRSTWEIGHT, SECONDWEIGHT, NETWEIGHT) "
                                         "values (%1, 10000, 30000, 20000)")
                              .arg(ticket));
    }
    // When ticket 2 is archived, the trigger busy-waits 8 s, so the transaction is still open when
    // the stopper halts the server at 2 s.
    execSql(*station, kSlowArchive);
    const int year = QDate::currentDate().year();
    // Exactly one message, of kind Error, is expected to reach it from the failed archive.
    RecordingPresenter presenter;

    // The server stops while the archive's transaction is writing.
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        server.halt();
    });
    // Blocks in the trigger on this thread while the stopper halts the server; the join makes sure
    // the halt has finished before the checks run.
    const bool archived = station->archive_all_weight_records(year);
    stopper.join();
    EXPECT_FALSE(archived);
    ASSERT_EQ(presenter.messages.size(), 1);
    EXPECT_EQ(presenter.messages[0].kind, common::MessageKind::Error);
    // The database's own reason for the failure is in the message.
    EXPECT_TRUE(presenter.messages[0].text.contains(QStringLiteral("connection"), Qt::CaseInsensitive) ||
                presenter.messages[0].text.contains(QStringLiteral("shutdown"), Qt::CaseInsensitive))
        << presenter.messages[0].text.toStdString();

    // The same station's next operation, once the server is back, runs without a new start.
    server.resume();
    {
        // A separate connection confirms the failed archive changed nothing (3 rows remain, none
        // archived) and drops the trigger so the retry runs without the wait.
        auto other = connectServerModule(server.instance(), database);
        EXPECT_EQ(scalar(*other, QStringLiteral("select count(*) from tblWeights")).toInt(), 3);
        EXPECT_EQ(scalar(*other, QStringLiteral("select count(*) from tblArchWeights")).toInt(), 0);
        execSql(*other, QStringLiteral("DROP TRIGGER slow_archive"));
    }
    presenter.messages.clear();
    // The same module that failed archives all 3 rows, with no new connection made by the test.
    EXPECT_TRUE(station->archive_all_weight_records(year));
    EXPECT_TRUE(presenter.messages.isEmpty());
    EXPECT_EQ(scalar(*station, QStringLiteral("select count(*) from tblArchWeights")).toInt(), 3);

    // A report opened while the server is away fails with the database's reason; once it is back
    // the next one opens.
    execSql(*station, QStringLiteral("insert into tblWeights (TICKETNUMBER, FIRSTWEIGHT, FIRSTWEIGHTDATETIME) "
                                     "values (7, 12000, CURRENT_TIMESTAMP)"));
    // Covers yesterday 00:00 to tomorrow 00:00, so ticket 7, inserted just now, falls inside; the
    // other arguments match data_station's report mode.
    auto openReport = [&] {
        const QDateTime from(QDate::currentDate().addDays(-1), QTime(0, 0));
        const QDateTime to(QDate::currentDate().addDays(1), QTime(0, 0));
        return station->GetDailWeightsReportDataSet(false, false, data::TFirebirdDataModule::wrstAll,
                                                    data::TFirebirdDataModule::wdtAny,
                                                    data::TFirebirdDataModule::wctUndefined, QString(), from, to, -1,
                                                    -1, -1, -1, -1, -1, -1, -1, {});
    };
    // The module is still connected when the server halts, so the report must fail; ADD_FAILURE
    // records the case where it opens anyway.
    server.halt();
    try {
        openReport();
        ADD_FAILURE() << "the report opened without a server";
    } catch (const common::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("connection"), Qt::CaseInsensitive) ||
                    e.message().contains(QStringLiteral("shutdown"), Qt::CaseInsensitive))
            << e.message().toStdString();
    }
    server.resume();
    sql::ClientDataSet* report = nullptr;
    ASSERT_NO_THROW(report = openReport());
    // After the archive, ticket 7 is the only row in tblWeights, so the report holds 1 record.
    EXPECT_EQ(report->recordCount(), 1);
    // CloseDatabase must report success after the reconnect.
    EXPECT_TRUE(station->CloseDatabase());
}
