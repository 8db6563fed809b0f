// The pre-flight check with the longest stored values, as a user runs it, against its floor in the
// same run: `morvenda-cli check --builtin single --longest` on the installation's database holding
// 100,000 weighings, against isql-fb running the same max(char_length(...)) queries (one per
// column) on the same embedded database file. Target ratio <= 1.5.
// Prints the median of a few runs of each and the ratio; exits non-zero when the target is missed.
// `--quick`: 500 weighings, one run of each, the target not checked.

#include "benchdatabase.h"
#include "data/enginelockfolder.h"
#include "data/firebirddatamodule.h"
#include "quickmode.h"
#include "ticket/checkdata.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int kWeighings = 100000;

double medianMs(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Processor time (user and system) of the children that have ended so far.
double childCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3) +
           (double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3);
}

// Runs a program with an argument vector; the check's own exit code 1 (errors found) would be a
// broken benchmark too, so anything but 0 ends it.
QByteArray runOrDie(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
        std::exit(2);
    }
    return p.readAllStandardOutput();
}

} // namespace

int main(int argc, char** argv)
{
    const bool quick = bench::takeQuickOption(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // MORVENDA_BENCH_KEEP=1 keeps the database and settings for a closer look afterwards.
    if (qEnvironmentVariable("MORVENDA_BENCH_KEEP") == QStringLiteral("1")) {
        dir.setAutoRemove(false);
        std::printf("kept in %s\n", qPrintable(dir.path()));
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/config")));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dir.path() + QStringLiteral("/etc-xdg")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
    qputenv("MORVENDA_COMMON_DOCUMENTS", QFile::encodeName(dir.path() + QStringLiteral("/docs")));
    qputenv("MORVENDA_NONINTERACTIVE", "1");
    const int runs = quick ? 1 : argc > 1 ? std::max(3, std::atoi(argv[1])) : 5;
    const int weighings = quick ? 500 : kWeighings;

    const QString path = data::TFirebirdDataModule::localDatabaseFile();
    QDir().mkpath(QFileInfo(path).path());
    // The lock folder the programs use, so that isql-fb, morvenda-cli and this program all meet in
    // it (each opens the file only while the others have let it go).
    data::useEngineLockFolder();
    if (!createFilledDatabase(path, weighings)) {
        return 2;
    }

    // The floor: the same queries, each column once, in one isql-fb session.
    QSet<QString> seen;
    QByteArray script;
    for (const ticket::TextColumn& column : ticket::ticketTextColumns()) {
        const QString statement =
            QStringLiteral("select max(char_length(%1)) from %2;\n").arg(column.column, column.table);
        if (!seen.contains(statement)) {
            seen.insert(statement);
            script += statement.toUtf8();
        }
    }
    const QString scriptPath = dir.path() + QStringLiteral("/longest.sql");
    QFile scriptFile(scriptPath);
    if (!scriptFile.open(QIODevice::WriteOnly) || scriptFile.write(script) < 0) {
        return 2;
    }
    scriptFile.close();

    const QString cli = QStringLiteral(MORVENDA_BIN_DIR "/morvenda-cli");
    const QStringList checkArgs = {QStringLiteral("check"), QStringLiteral("--builtin"), QStringLiteral("single"),
                                   QStringLiteral("--longest")};
    const QStringList isqlArgs = {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                  QStringLiteral("-i"), scriptPath, path};
    // One unmeasured run of each fills the file system cache for both alike.
    runOrDie(QStringLiteral("isql-fb"), isqlArgs);
    const QByteArray findings = runOrDie(cli, checkArgs);

    // Alternating the two spreads the machine's other load over both alike.
    double floorCpu = 0;
    double checkCpu = 0;
    std::vector<double> floorTimes;
    std::vector<double> checkTimes;
    for (int i = 0; i < runs; ++i) {
        double before = childCpuMs();
        floorTimes.push_back(medianMs(1, [&] { runOrDie(QStringLiteral("isql-fb"), isqlArgs); }));
        floorCpu += childCpuMs() - before;
        before = childCpuMs();
        checkTimes.push_back(medianMs(1, [&] { runOrDie(cli, checkArgs); }));
        checkCpu += childCpuMs() - before;
    }
    std::sort(floorTimes.begin(), floorTimes.end());
    std::sort(checkTimes.begin(), checkTimes.end());
    const double floor = floorTimes[floorTimes.size() / 2];
    const double check = checkTimes[checkTimes.size() / 2];
    const double ratio = check / floor;
    std::printf("%d queries over %d weighings, median of %d runs\n", int(seen.size()), weighings, runs);
    std::printf("check --builtin single --longest: %.1f ms; isql-fb, same queries: %.1f ms; ratio %.2f (target <= "
                "1.5)\n",
                check, floor, ratio);
    std::printf("processor time per run: check %.1f ms; isql-fb %.1f ms; ratio %.2f\n", checkCpu / runs,
                floorCpu / runs, checkCpu / floorCpu);
    std::printf("findings:\n%s", findings.constData());
    return bench::exitCode(quick, ratio <= 1.5);
}
