// Loading and saving a 2,000-object template, against a bare QXmlStreamReader pass over the same
// bytes measured in the same run. Targets: load and save <= 50 ms each, load <= 3x the bare pass.
// `--quick`: a 200-object template, one run of each.

#include "platform/report/model/memoview.h"
#include "platform/report/model/qrview.h"
#include "platform/report/model/report.h"
#include "quickmode.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>

using namespace report;

namespace {

// Runs `work` `runs` times and returns the middle of the sorted timings in milliseconds; with an
// even count it is the upper of the middle pair. `runs` must be at least 1.
template <class F> double medianMs(int runs, F&& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Fills the first page of `report` until it counts `objects` objects: a master-data band every 100
// steps, a QR code at steps 1 and 51 of each hundred, and a memo at every other step.
void build(Report& report, int objects)
{
    ReportPage* page = report.reportPages().front();
    Band* band = nullptr;
    // The loop ends on the report's object count, not on `i`, so the template has exactly the size
    // that the load check in main compares against.
    for (int i = 0; report.objectCount() < objects; ++i) {
        // Step 0 opens the first band before any child is added, so `band` is never null when a QR
        // code or memo is added to it. Each band's top moves down by one unit per step: the band
        // opened at step 100 is at 118.89765.
        if (i % 100 == 0) {
            auto next = std::make_unique<Band>(QStringLiteral("Band%1").arg(i / 100), Band::Type::MasterData);
            next->setGeometry(0, 18.89765 + i, 793.7013, 895.74861);
            next->setDataSet(QStringLiteral("frxDBDataset1"));
            band = page->addChild(std::move(next));
            continue;
        }
        // Steps 1, 51, 101, 151, … place a QR code, so each band of 100 steps holds 2 QR codes and
        // 97 memos.
        if (i % 50 == 1) {
            auto qr = std::make_unique<QrView>(QStringLiteral("Qr%1").arg(i));
            qr->setGeometry(49.13389, 805.15801, 84, 84);
            qr->setDataSet(QStringLiteral("frxDBDataset1"));
            qr->setDataField(QStringLiteral("QR"));
            band->addChild(std::move(qr));
            continue;
        }
        auto memo = std::make_unique<MemoView>(QStringLiteral("frxDBDataset1Field%1").arg(i));
        // The position changes with `i` so that the saved attributes differ: at i = 10 the memo's
        // left is 459.57483 and its top is 100.59765.
        memo->setGeometry(456.57483 + i % 7, 96.89765 + i * 0.37, 170, 24.18897638);
        // Odd steps get an expression on CustomField(i % 16), drawn in the regular style; even
        // steps get fixed Arabic text, drawn in bold. At i = 35, for example, the memo reads
        // CustomField3 in the regular style.
        memo->setText(i % 2 ? QStringLiteral("[frxDBDataset1.\"CustomField%1\"]").arg(i % 16)
                            : QStringLiteral("ملاحظات"));
        memo->setDataSet(QStringLiteral("frxDBDataset1"));
        memo->setDataField(QStringLiteral("CustomField%1").arg(i % 16));
        memo->setFontFamily(QStringLiteral("Arial"));
        memo->setFontHeight(-19);
        memo->setFontStyle(i % 2 ? 0 : MemoView::Bold);
        memo->setHAlign(MemoView::HAlign::Center);
        memo->setVAlign(MemoView::VAlign::Center);
        memo->setTag(i % 3);
        band->addChild(std::move(memo));
    }
}

} // namespace

int main(int argc, char** argv)
{
    const bool quick = bench::takeQuickOption(argc, argv);
    QCoreApplication app(argc, argv);
    const int runs = quick ? 1 : argc > 1 ? std::max(3, atoi(argv[1])) : 31;
    const int objects = quick ? 200 : 2000;
    Report report;
    build(report, objects);
    // The reference bytes: the timed saves are checked against their size, and the timed loads and
    // the bare pass all read them.
    const QByteArray bytes = report.saveToData();

    const double save = medianMs(runs, [&] {
        if (report.saveToData().size() != bytes.size()) {
            std::abort();
        }
    });
    // Each timed load starts from a fresh Report and aborts unless it gets back every object that
    // was built.
    const double load = medianMs(runs, [&] {
        Report loaded;
        loaded.loadFromData(bytes);
        if (loaded.objectCount() != objects) {
            std::abort();
        }
    });
    // The baseline reads every token and counts attributes. Without a nonzero count the pass would
    // show nothing was parsed, and the abort also rejects malformed bytes.
    const double bare = medianMs(runs, [&] {
        QXmlStreamReader xml(bytes);
        qint64 attributes = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement) {
                attributes += xml.attributes().size();
            }
        }
        if (xml.hasError() || attributes == 0) {
            std::abort();
        }
    });
    std::printf("%d-object template (%.0f KB): save %.2f ms, load %.2f ms (targets <= 50 ms); "
                "bare QXmlStreamReader %.2f ms, load ratio %.2f (target <= 3)\n",
                objects, bytes.size() / 1024.0, save, load, bare, load / bare);
    // No target decides the exit code: the timings are printed for information, and a run that
    // reaches this line passes.
    return bench::exitCode(quick, true);
}
