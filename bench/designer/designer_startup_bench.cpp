// Process start to the designer window shown on the single template with 16 custom fields, on the
// demo database, against the floor of a process that opens the same database and shows an empty
// main window; and the designer's peak memory. Runs under the offscreen platform unless a display
// is set. Exits non-zero when a target is missed (ratio <= 2, peak <= 200 MB).
// `--quick`: one run of each, the targets not checked.

#include "quickmode.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Run {
    double ms;
    long peakKb;
};

// Runs a program and measures its wall time and peak resident memory.
Run run(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    p.start(program, args);
    p.waitForStarted(-1);
    const qint64 pid = p.processId();
    // Reap the child ourselves to read its resource usage.
    int status = 0;
    rusage usage{};
    ::wait4(pid_t(pid), &status, 0, &usage);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    p.waitForFinished(1000);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
        std::exit(2);
    }
    return {ms, usage.ru_maxrss};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const bool quick = bench::takeQuickOption(argc, argv);
    QCoreApplication app(argc, argv);
    const int runs = quick ? 1 : argc > 1 ? std::max(3, std::atoi(argv[1])) : 9;
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), dir.path() + QStringLiteral("/etc-xdg"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    env.insert(QStringLiteral("MORVENDA_COMMON_DOCUMENTS"), dir.path() + QStringLiteral("/docs"));
    env.insert(QStringLiteral("MORVENDA_NONINTERACTIVE"), QStringLiteral("1"));
    env.insert(QStringLiteral("MORVENDA_CLOSE_WHEN_SHOWN"), QStringLiteral("1"));
    if (env.value(QStringLiteral("DISPLAY")).isEmpty() && env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty()) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    const QString bin = QStringLiteral(MORVENDA_BIN_DIR);
    run(bin + QStringLiteral("/morvenda-cli"), {QStringLiteral("create-database"), QStringLiteral("--demo")}, env);
    // Sixteen custom fields in use.
    QProcess isql;
    isql.start(QStringLiteral("isql-fb"),
               {QStringLiteral("-q"), dir.path() + QStringLiteral("/docs/Dalvoren/Kestrova/Kestrova.dbf")});
    isql.write("update tblConfig set CONFIGVALUE = '16' where CONFIGPARAM = 'BACKUP_FIELDS_COUNT';\ncommit;\n");
    isql.closeWriteChannel();
    isql.waitForFinished(-1);
    const QByteArray isqlErrors = isql.readAllStandardError();
    if (isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0 || !isqlErrors.isEmpty()) {
        std::fprintf(stderr, "isql-fb failed: %s\n", isqlErrors.constData());
        return 2;
    }

    std::vector<double> designer, floor;
    long designerPeak = 0;
    long floorPeak = 0;
    for (int i = 0; i < runs; ++i) {
        const Run f = run(QStringLiteral(MORVENDA_BENCH_DIR "/designer_startup_floor"), {}, env);
        const Run d = run(bin + QStringLiteral("/morvenda"), {}, env);
        floor.push_back(f.ms);
        designer.push_back(d.ms);
        floorPeak = std::max(floorPeak, f.peakKb);
        designerPeak = std::max(designerPeak, d.peakKb);
    }
    const double ratio = median(designer) / median(floor);
    std::printf("start to designer window (16 custom fields, demo database): %.1f ms, floor (database + empty window) "
                "%.1f ms, ratio %.2f (target <= 2)\n",
                median(designer), median(floor), ratio);
    std::printf("peak memory: designer %.1f MB, floor %.1f MB (target <= 200 MB)\n", designerPeak / 1024.0,
                floorPeak / 1024.0);
    return bench::exitCode(quick, ratio <= 2 && designerPeak <= 200 * 1024);
}
