// Start-up and database creation against floors measured in the same run:
//  1. morvenda from process start to the designer launch point (locks, settings, connect, schema
//     check) against isql-fb running the same table-exists query on the same embedded database;
//  2. CreateDatabase (create the file, run the creation script, sign the database) against
//     isql-fb -i running the same script.
// Prints medians and the ratios; exits non-zero when a target ratio is missed.
// `--quick`: one run of each, the targets not checked.

#include "common/messagedialog.h"
#include "data/firebirddatamodule.h"
#include "quickmode.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double medianMs(int runs, const std::function<void(int)>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work(i);
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Runs a program to its end; any other exit code than `expected` ends the benchmark.
void runOrDie(const QString& program, const QStringList& args, const QByteArray& input = {}, int expected = 0,
              const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForStarted();
    if (!input.isEmpty()) {
        p.write(input);
    }
    p.closeWriteChannel();
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != expected) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
        std::exit(2);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const bool quick = bench::takeQuickOption(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/config")));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dir.path() + QStringLiteral("/etc-xdg")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
    qputenv("MORVENDA_COMMON_DOCUMENTS", QFile::encodeName(dir.path() + QStringLiteral("/docs")));
    qputenv("MORVENDA_NONINTERACTIVE", "1");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("QT_QPA_PLATFORM");
    common::StderrPresenter quiet;
    common::setMessagePresenter(&quiet);

    const int runs = quick ? 1 : argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
    const QString isql = QStringLiteral("isql-fb");
    const QString script = QStringLiteral(MORVENDA_SOURCE_DIR "/src/data/schema/createdb.sql");

    // --- CreateDatabase against isql-fb -i with the same script ---
    QProcess convert;
    convert.start(QStringLiteral(MORVENDA_SOURCE_DIR "/scripts/sql-for-isql.sh"), {script});
    convert.waitForFinished(-1);
    const QByteArray converted = convert.readAllStandardOutput();
    const int createRuns = quick ? 1 : std::max(3, runs / 3);
    const double isqlCreate = medianMs(createRuns, [&](int i) {
        const QString path = dir.path() + QStringLiteral("/isql-%1.fdb").arg(i);
        const QString file = dir.path() + QStringLiteral("/create-%1.sql").arg(i);
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write("CREATE DATABASE '" + QFile::encodeName(path) +
                  "' USER 'Sysdba' PASSWORD 'masterkey' DEFAULT CHARACTER SET utf8;\n");
        out.write(converted);
        out.write("INSERT INTO tblConfig (CONFIGPARAM, CONFIGVALUE) VALUES ('DATABASE_SIGN', "
                  "'8AE63953-F05C-4393-9BF4-032BA5C4CD78');\nCOMMIT;\n");
        out.close();
        runOrDie(isql, {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-i"), file});
    });
    const double moduleCreate = medianMs(createRuns, [&](int i) {
        data::TFirebirdDataModule module;
        if (!module.CreateDatabaseFile(dir.path() + QStringLiteral("/module-%1.fdb").arg(i))) {
            std::exit(2);
        }
    });

    // --- start-up to the launch point against isql-fb's table-exists query ---
    data::TFirebirdDataModule creator;
    if (!creator.CreateDatabase()) {
        return 2;
    }
    const QString database = data::TFirebirdDataModule::localDatabaseFile();
    const QByteArray query = "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE Upper(RDB$RELATION_NAME) = "
                             "'TBLBACKUPFIELDS';\n";
    const double isqlQuery = medianMs(runs, [&](int) {
        runOrDie(isql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), database}, query);
    });
    // Without a display morvenda stops at the launch point, saying so, with exit code 1.
    const double startup =
        medianMs(runs, [&](int) { runOrDie(QStringLiteral(MORVENDA_BIN_DIR "/morvenda"), {}, {}, 1); });

    const double startupRatio = startup / isqlQuery;
    const double createRatio = moduleCreate / isqlCreate;
    std::printf("start-up to launch point: morvenda %.1f ms, floor isql-fb query %.1f ms, ratio %.2f (target <= 1.5)\n",
                startup, isqlQuery, startupRatio);
    std::printf("CreateDatabase: module %.1f ms, floor isql-fb -i %.1f ms, ratio %.2f (target <= 1.2)\n", moduleCreate,
                isqlCreate, createRatio);
    return bench::exitCode(quick, startupRatio <= 1.5 && createRatio <= 1.2);
}
