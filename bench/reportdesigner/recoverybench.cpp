// Keeping the recovery copy of a 2,000-object template: how long the user-interface thread is
// held each time a copy is due, against the floor of serialising the same template once (what a
// keeper that wrote on the user-interface thread would have to pay before touching the disk).
// Prints figures; the target is at most 16 ms of the user-interface thread a copy.
// `--quick`: a 200-object template, two copies, the target not checked.

#include "platform/report/model/band.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/page.h"
#include "platform/report/model/report.h"
#include "platform/reportdesigner/document/designdocument.h"
#include "platform/reportdesigner/recovery/recoverykeeper.h"
#include "platform/reportdesigner/recovery/recoverystore.h"
#include "quickmode.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kObjects = 2000;
constexpr int kRounds = 40;

struct Figures {
    double median;
    double worst;
};

Figures figuresOf(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples.back()};
}

// Bands of memos in a grid, Arabic and Latin text with data fields, as a crowded ticket has.
void fill(report::Report& report, int objects)
{
    report::ReportPage* page = report.reportPages().front();
    constexpr int kPerBand = 100;
    for (int b = 0; b < objects / kPerBand; ++b) {
        auto* band = page->addChild(
            std::make_unique<report::Band>(QStringLiteral("MasterData%1").arg(b + 1), report::Band::Type::MasterData));
        band->setGeometry(0, b * 400, page->contentWidth(), 400);
        for (int i = 0; i < kPerBand; ++i) {
            auto* memo = band->addChild(std::make_unique<report::MemoView>(QStringLiteral("Memo%1").arg(b * kPerBand + i)));
            memo->setGeometry(8 + (i % 10) * 70, 8 + (i / 10) * 38, 64, 32);
            memo->setText(i % 2 ? QStringLiteral("الشركة: [frxDBDataset1.\"Company\"] - مؤسسة الخليج للنقل")
                                : QStringLiteral("Plate [frxDBDataset1.\"TrkPlate\"] / %1").arg(i));
            memo->setFrameLines(report::View::FrameAll);
        }
    }
}

// Time this thread ran, in ms: on a busy machine the wall clock also counts other programs' turns.
double threadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    const bool quick = bench::takeQuickOption(argc, argv);
    const int objects = quick ? 200 : kObjects;
    const int rounds = quick ? 2 : kRounds;
    QCoreApplication app(argc, argv);
    QTemporaryDir state;

    report::Report report;
    fill(report, objects);
    reportdesigner::DesignDocument document(&report);
    reportdesigner::RecoveryKeeper keeper(&document, reportdesigner::RecoveryStore(state.path() + QStringLiteral("/recovery")));

    QElapsedTimer timer;
    std::vector<double> floor, floorCpu, handOff, handOffCpu, written;
    for (int round = 0; round < rounds; ++round) {
        // One edit, so that each round keeps a different state.
        document.change(QStringLiteral("Edit"), [&] {
            auto* memo = report.findObject(QStringLiteral("Memo%1").arg(round));
            memo->setGeometry(memo->left() + 1, memo->top(), memo->width(), memo->height());
        });

        double cpu = threadMs();
        timer.start();
        const QByteArray plain = report.saveToData();
        floor.push_back(timer.nsecsElapsed() / 1e6);
        floorCpu.push_back(threadMs() - cpu);

        cpu = threadMs();
        timer.start();
        keeper.writeSoon();
        handOff.push_back(timer.nsecsElapsed() / 1e6);
        handOffCpu.push_back(threadMs() - cpu);
        keeper.flush();
        written.push_back(timer.nsecsElapsed() / 1e6);
        if (plain.isEmpty()) {
            return 1;
        }
    }
    // A keeper that measured fast because it wrote nothing would be a broken benchmark.
    if (!QFileInfo::exists(keeper.copyPath())) {
        std::fprintf(stderr, "no recovery copy was written to %s\n", qPrintable(keeper.copyPath()));
        return 2;
    }
    const Figures f = figuresOf(floor);
    const Figures fc = figuresOf(floorCpu);
    const Figures h = figuresOf(handOff);
    const Figures hc = figuresOf(handOffCpu);
    const Figures w = figuresOf(written);
    std::printf("recovery copy: %d objects, %lld bytes, %d copies\n", objects,
                static_cast<long long>(document.snapshot().size()), rounds);
    std::printf("  serialise the template once (floor):  wall median %.3f ms, worst %.3f ms; thread time median %.3f ms\n",
                f.median, f.worst, fc.median);
    std::printf("  user-interface thread per copy:        wall median %.3f ms, worst %.3f ms; thread time median %.3f ms, "
                "worst %.3f ms\n",
                h.median, h.worst, hc.median, hc.worst);
    std::printf("  until the copy is on disk (writer):    wall median %.3f ms, worst %.3f ms\n", w.median, w.worst);
    std::printf("  ratio user-interface thread / floor (thread time, median): %.4f; (wall, median): %.4f\n",
                hc.median / std::max(fc.median, 1e-6), h.median / std::max(f.median, 1e-6));
    std::printf("  user-interface thread at most 16 ms a copy: %s\n", hc.worst < 16.0 ? "yes" : "NO");
    return bench::exitCode(quick, hc.worst < 16.0);
}
