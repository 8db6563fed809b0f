// Four weighing stations on one Firebird server, each a process of its own recording 300 weighings
// through the database module (new ticket number, first weighing inserted, second weighing
// applied), against a floor measured in the same run: the same kind of statements from one isql-fb
// per station, each weighing committed twice as the stations do. The two take turns for three
// rounds; prints each round, then weighings per second of the fastest round of each and their ratio
// (target <= 1.5); a last run adds a fifth station running the daily report and the summary in a
// loop, for information. Starts a private server through scripts/fbserver.sh.
// `--quick`: two stations of 20 weighings, one round, the target not checked.

#include "common/cipher.h"
#include "common/installation.h"
#include "data/firebirddatamodule.h"
#include "quickmode.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kStations = 4;
constexpr int kWeighings = 300;
constexpr int kRounds = 3;

// The sizes of one run: the full one above, or a quick one.
struct Sizes {
    int stations = kStations;
    int weighings = kWeighings;
    int rounds = kRounds;
};

struct Server {
    QString dir, port, password, dataDir;
};

Server startServer()
{
    QProcess p;
    p.start(QStringLiteral(MORVENDA_SOURCE_DIR "/scripts/fbserver.sh"), {QStringLiteral("start")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        std::fprintf(stderr, "the server did not start: %s\n", p.readAllStandardError().constData());
        std::exit(2);
    }
    Server s;
    static const QRegularExpression line(QStringLiteral("^export (MORVENDA_TEST_FB_[A-Z]+)='?([^'\\n]*)'?$"),
                                         QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1) == QStringLiteral("MORVENDA_TEST_FB_DIR")) {
            s.dir = m.captured(2);
        } else if (m.captured(1) == QStringLiteral("MORVENDA_TEST_FB_PORT")) {
            s.port = m.captured(2);
        } else if (m.captured(1) == QStringLiteral("MORVENDA_TEST_FB_PASSWORD")) {
            s.password = m.captured(2);
        } else if (m.captured(1) == QStringLiteral("MORVENDA_TEST_FB_DATADIR")) {
            s.dataDir = m.captured(2);
        }
    }
    return s;
}

// The folder of the running server, for stopping it on every way out: a benchmark that fails
// half-way must not leave a server behind.
QString g_serverDir;

void stopServer()
{
    if (!g_serverDir.isEmpty()) {
        QProcess::execute(QStringLiteral(MORVENDA_SOURCE_DIR "/scripts/fbserver.sh"),
                          {QStringLiteral("stop"), g_serverDir});
        g_serverDir.clear();
    }
}

QString createDatabase(const Server& s, const QString& name)
{
    common::installationSettings().installationType = 1;
    common::installationSettings().serverPasswordCipher = common::EncryptText(s.password);
    const QString database = QStringLiteral("127.0.0.1/%1:%2/%3").arg(s.port, s.dataDir, name);
    data::TFirebirdDataModule creator;
    if (!creator.CreateDatabaseFile(database)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(database));
        std::exit(2);
    }
    return database;
}

QProcessEnvironment environment(const Server& s, const QString& database)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MORVENDA_NONINTERACTIVE"), QStringLiteral("1"));
    env.insert(QStringLiteral("MORVENDA_STATION_DATABASE"), database);
    env.insert(QStringLiteral("MORVENDA_STATION_PASSWORD"), s.password);
    // isql-fb takes the password from here rather than from its command line.
    env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    env.insert(QStringLiteral("ISC_PASSWORD"), s.password);
    return env;
}

// Runs the programs together; returns the seconds until the last of `waitFor` (the first ones) ends.
double runTogether(const QProcessEnvironment& env, const std::vector<std::pair<QString, QStringList>>& programs,
                   size_t waitFor, const QString& stopFile)
{
    std::vector<std::unique_ptr<QProcess>> running;
    QElapsedTimer timer;
    timer.start();
    for (const auto& [program, args] : programs) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setStandardOutputFile(QProcess::nullDevice());
        p->start(program, args);
        if (!p->waitForStarted(10000)) {
            std::fprintf(stderr, "cannot start %s\n", qPrintable(program));
            std::exit(2);
        }
        running.push_back(std::move(p));
    }
    for (size_t i = 0; i < waitFor; ++i) {
        running[i]->waitForFinished(-1);
        if (running[i]->exitCode() != 0) {
            std::fprintf(stderr, "%s failed: %s\n", qPrintable(programs[i].first),
                         running[i]->readAllStandardError().constData());
            std::exit(2);
        }
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (!stopFile.isEmpty()) {
        QFile(stopFile).open(QIODevice::WriteOnly);
    }
    for (size_t i = waitFor; i < running.size(); ++i) {
        running[i]->waitForFinished(-1);
    }
    return seconds;
}

// The statements of one station's weighings for isql-fb: numbers of its own, so that the floor
// does not pay for lost races.
QString floorScript(int station, int weighings)
{
    QString script;
    for (int i = 1; i <= weighings; ++i) {
        const int ticket = station * 100000 + i;
        script += QStringLiteral(
                      "select max(TicketNumber) from tblWeights;\n"
                      "select * from tblWeights where TicketNumber = %1;\n"
                      "insert into tblWeights (TICKETNUMBER, WEIGHTDATETIME, FIRSTWEIGHT, FIRSTWEIGHTDATETIME, "
                      "FIRSTWEIGHTRECORDED, UNIT, PCID, NOTES) values (%1, current_timestamp, %2, current_timestamp, "
                      "'Y', 'kg', %3, 'station %3 weighing %4');\n"
                      "commit;\n"
                      "select * from tblWeights where TicketNumber = %1;\n"
                      "update tblWeights set SECONDWEIGHT = %5, SECONDWEIGHTDATETIME = current_timestamp, "
                      "SECONDWEIGHTRECORDED = 'Y', NETWEIGHT = %5 - FIRSTWEIGHT where TicketNumber = %1;\n"
                      "commit;\n")
                      .arg(ticket)
                      .arg(10000 + station * 1000 + i)
                      .arg(station)
                      .arg(i)
                      .arg(40000 + station * 1000 + i);
    }
    return script;
}

} // namespace

int main(int argc, char** argv)
{
    const bool quick = bench::takeQuickOption(argc, argv);
    Sizes sizes;
    if (quick) {
        sizes = {2, 20, 1};
    }
    qputenv("MORVENDA_NONINTERACTIVE", "1");
    QCoreApplication app(argc, argv);
    const Server server = startServer();
    g_serverDir = server.dir;
    std::atexit(stopServer);
    QTemporaryDir work;
    const QString station = QStringLiteral(MORVENDA_BIN_DIR "/data_station");
    const int total = sizes.stations * sizes.weighings;

    // The floor and the stations take turns, three rounds on fresh databases, and each keeps its
    // fastest round: the machine's own noise (other work, the disk) then weighs on neither.
    std::vector<std::pair<QString, QStringList>> isqls;
    for (int s = 1; s <= sizes.stations; ++s) {
        const QString path = work.path() + QStringLiteral("/station%1.sql").arg(s);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(floorScript(s, sizes.weighings).toUtf8());
        f.close();
        isqls.push_back({QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-bail"),
                                                     QStringLiteral("-i"), path}});
    }
    std::vector<std::pair<QString, QStringList>> stations;
    for (int s = 1; s <= sizes.stations; ++s) {
        stations.push_back({station, {QStringLiteral("record"), QString::number(s), QString::number(sizes.weighings)}});
    }
    double floorSeconds = 0;
    double seconds = 0;
    for (int round = 1; round <= sizes.rounds; ++round) {
        const QString floorDb = createDatabase(server, QStringLiteral("floor%1.fdb").arg(round));
        auto floorRound = isqls;
        for (auto& entry : floorRound) {
            entry.second << floorDb;
        }
        const double f = runTogether(environment(server, floorDb), floorRound, floorRound.size(), {});
        const QString db = createDatabase(server, QStringLiteral("stations%1.fdb").arg(round));
        const double t = runTogether(environment(server, db), stations, stations.size(), {});
        std::printf("round %d: floor %.2f s, stations %.2f s, ratio %.2f\n", round, f, t, t / f);
        std::fflush(stdout);
        floorSeconds = round == 1 ? f : std::min(floorSeconds, f);
        seconds = round == 1 ? t : std::min(seconds, t);
    }

    // Again with a fifth station running the reports.
    const QString dbReports = createDatabase(server, QStringLiteral("stations-reports.fdb"));
    const QString stop = work.path() + QStringLiteral("/stop");
    auto withReports = stations;
    withReports.push_back({station, {QStringLiteral("report"), stop}});
    const double reportSeconds = runTogether(environment(server, dbReports), withReports, stations.size(), stop);

    stopServer();

    const double floorRate = total / floorSeconds;
    const double rate = total / seconds;
    const double ratio = floorRate / rate;
    std::printf("best of %d rounds each:\n", sizes.rounds);
    std::printf("floor: %d weighings by %d isql-fb in %.1f s: %.1f weighings/s\n", total, sizes.stations, floorSeconds,
                floorRate);
    std::printf("stations: %d weighings by %d station processes in %.1f s: %.1f weighings/s, ratio %.2f (target <= "
                "1.5)\n",
                total, sizes.stations, seconds, rate, ratio);
    std::printf("stations with a fifth running the reports: %.1f s: %.1f weighings/s\n", reportSeconds,
                total / reportSeconds);
    const bool ok = ratio <= 1.5;
    if (quick) {
        return bench::exitCode(quick, ok);
    }
    std::printf("%s\n", ok ? "all targets met" : "a target was missed");
    return ok ? 0 : 1;
}
