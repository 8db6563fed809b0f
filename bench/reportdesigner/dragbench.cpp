// Dragging objects across the designer's canvas: the time from each mouse move to the canvas
// repainted, against the floor of repainting the same canvas with nothing moved; all 50 objects with
// the guides off, then ten of them with the guides on (snapping to the other forty); then one view of
// a 2,000-object template whose check findings are marked on the canvas (the check runs by itself
// after each change), with the time of that check after the drop. Prints figures; the target is under
// 16 ms a move (60 frames a second), and the program fails when the median move with guides, or with
// the findings marked, misses it. `--quick`: ten moves each, the targets not checked.

#include "platform/report/model/band.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/page.h"
#include "platform/report/model/qrview.h"
#include "platform/report/model/report.h"
#include "platform/reportdesigner/canvas/designcanvas.h"
#include "platform/reportdesigner/window/designerwindow.h"
#include "quickmode.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kObjects = 50;
constexpr int kLargeObjects = 2000;
constexpr int kMoves = 200;

struct Figures {
    double median;
    double p95;
    double worst;
};

Figures figuresOf(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples[samples.size() * 95 / 100], samples.back()};
}

void fill(report::Report& report)
{
    report::ReportPage* page = report.reportPages().front();
    auto* band =
        page->addChild(std::make_unique<report::Band>(QStringLiteral("MasterData1"), report::Band::Type::MasterData));
    band->setGeometry(0, 0, page->contentWidth(), 900);
    for (int i = 0; i < kObjects; ++i) {
        const double left = 16 + (i % 5) * 140;
        const double top = 24 + (i / 5) * 80;
        if (i % 10 == 9) {
            auto* qr = band->addChild(std::make_unique<report::QrView>(QStringLiteral("QR%1").arg(i)));
            qr->setGeometry(left, top, 64, 64);
            qr->setText(QStringLiteral("TICKET-%1|2026-12-12|12345 kg").arg(i));
            continue;
        }
        auto* memo = band->addChild(std::make_unique<report::MemoView>(QStringLiteral("Memo%1").arg(i)));
        memo->setGeometry(left, top, 128, 40);
        memo->setText(i % 2 ? QStringLiteral("الوزن الصافي: [frxDBDataset1.\"NetWeight\"] كغ")
                            : QStringLiteral("Plate 12-345 / truck %1").arg(i));
        memo->setFrameLines(report::View::FrameAll);
    }
}

// 2,000 views over five pages' worth of band, some lying over their neighbours and some cut, so that
// the check has findings to mark.
void fillLarge(report::Report& report)
{
    report::ReportPage* page = report.reportPages().front();
    auto* band =
        page->addChild(std::make_unique<report::Band>(QStringLiteral("MasterData1"), report::Band::Type::MasterData));
    band->setGeometry(0, 0, page->contentWidth(), 4000);
    for (int i = 0; i < kLargeObjects; ++i) {
        const double left = 8 + (i % 10) * 70;
        const double top = 8 + (i / 10) * 19.5;
        if (i % 100 == 99) {
            auto* qr = band->addChild(std::make_unique<report::QrView>(QStringLiteral("QR%1").arg(i)));
            qr->setGeometry(left, top, 16, 16);
            qr->setText(QStringLiteral("TICKET-%1").arg(i));
            continue;
        }
        auto* memo = band->addChild(std::make_unique<report::MemoView>(QStringLiteral("Memo%1").arg(i)));
        // Every seventh a little wider than its column: it lies over the next one.
        memo->setGeometry(left, top, i % 7 == 0 ? 80 : 66, 18);
        memo->setText(i % 3 ? QStringLiteral("الوزن %1").arg(i) : QStringLiteral("Plate 12-345 / truck %1").arg(i));
    }
}

void send(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), target->mapToGlobal(QPointF(pos)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

int main(int argc, char** argv)
{
    const bool quick = bench::takeQuickOption(argc, argv);
    const int moveCount = quick ? 10 : kMoves;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);

    report::Report report;
    fill(report);
    reportdesigner::DesignerWindow window(&report);
    window.resize(1280, 900);
    window.show();
    QApplication::processEvents();
    reportdesigner::DesignCanvas* canvas = window.canvas();
    canvas->setZoom(1);
    canvas->selectAll();
    QWidget* viewport = canvas->viewport();
    QApplication::processEvents();

    QElapsedTimer timer;
    std::vector<double> floor;
    for (int i = 0; i < moveCount; ++i) {
        timer.start();
        viewport->repaint();
        floor.push_back(timer.nsecsElapsed() / 1e6);
    }

    const double leftBefore = report.findObject(QStringLiteral("Memo0"))->left();
    const Figures f = figuresOf(floor);
    std::printf("designer drag: %d moves, platform %s, viewport %dx%d\n", moveCount,
                qPrintable(QGuiApplication::platformName()), viewport->width(), viewport->height());
    std::printf("  repaint, nothing moved (floor): median %.2f ms, p95 %.2f ms, worst %.2f ms\n", f.median, f.p95,
                f.worst);
    const auto measure = [&](const char* label) {
        const QPoint start = canvas->viewportRectOf(report.findObject(QStringLiteral("Memo0"))).center();
        send(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton);
        std::vector<double> moves;
        for (int i = 1; i <= moveCount; ++i) {
            // Across and back, so the selection keeps inside the page.
            const int step = i <= moveCount / 2 ? i : moveCount - i;
            const QPoint at = start + QPoint(12 + step * 2, 12 + step);
            timer.start();
            send(viewport, QEvent::MouseMove, at, Qt::LeftButton);
            viewport->repaint();
            moves.push_back(timer.nsecsElapsed() / 1e6);
        }
        timer.start();
        send(viewport, QEvent::MouseButtonRelease, start + QPoint(12, 12), Qt::NoButton);
        viewport->repaint();
        const double drop = timer.nsecsElapsed() / 1e6;
        const Figures m = figuresOf(moves);
        std::printf(
            "  %s, %d selected: median %.2f ms, p95 %.2f ms, worst %.2f ms; ratio to floor (median) %.2f; "
            "moves over 16 ms: %ld of %d; drop (one undo step, rebuilt, repainted) %.2f ms\n",
            label, int(canvas->selection().size()), m.median, m.p95, m.worst, m.median / std::max(f.median, 1e-6),
            long(std::count_if(moves.begin(), moves.end(), [](double v) { return v >= 16.0; })), moveCount, drop);
        return m;
    };
    canvas->setGuidesEnabled(false);
    measure("move + repaint, guides off");
    // Guides look at every view that does not move: a fifth of the views dragged among the rest.
    canvas->setGuidesEnabled(true);
    QList<report::ReportObject*> some;
    for (int i = 0; i < kObjects; i += 5) {
        some.append(report.findObject(QStringLiteral("Memo%1").arg(i)));
    }
    canvas->setSelection(some);
    QApplication::processEvents();
    const Figures guided = measure("move + repaint, guides on ");
    std::printf("  first object moved from x %.0f to %.0f\n", leftBefore,
                report.findObject(QStringLiteral("Memo0"))->left());

    // The large template, its findings marked as the check that runs after each change leaves them.
    report::Report large;
    fillLarge(large);
    reportdesigner::DesignerWindow largeWindow(&large);
    largeWindow.resize(1280, 900);
    largeWindow.show();
    QApplication::processEvents();
    timer.start();
    largeWindow.checkNow();
    const double firstCheck = timer.nsecsElapsed() / 1e6;
    reportdesigner::DesignCanvas* largeCanvas = largeWindow.canvas();
    largeCanvas->setZoom(1);
    largeCanvas->setGuidesEnabled(false);
    QWidget* largeViewport = largeCanvas->viewport();
    largeCanvas->setSelection({large.findObject(QStringLiteral("Memo0"))});
    QApplication::processEvents();
    const QPoint start = largeCanvas->viewportRectOf(large.findObject(QStringLiteral("Memo0"))).center();
    send(largeViewport, QEvent::MouseButtonPress, start, Qt::LeftButton);
    std::vector<double> moves;
    for (int i = 1; i <= moveCount; ++i) {
        const int step = i <= moveCount / 2 ? i : moveCount - i;
        timer.start();
        send(largeViewport, QEvent::MouseMove, start + QPoint(12 + step * 2, 12 + step), Qt::LeftButton);
        largeViewport->repaint();
        moves.push_back(timer.nsecsElapsed() / 1e6);
    }
    send(largeViewport, QEvent::MouseButtonRelease, start + QPoint(12, 12), Qt::NoButton);
    timer.start();
    largeWindow.checkNow(); // what the check running by itself after the drop costs
    largeViewport->repaint();
    const double afterDrop = timer.nsecsElapsed() / 1e6;
    const Figures marked = figuresOf(moves);
    std::printf("  %d objects, %d marked with %d findings: move + repaint median %.2f ms, p95 %.2f ms, worst "
                "%.2f ms; moves over 16 ms: %ld of %d\n",
                kLargeObjects, int(largeCanvas->markedObjects().size()), int(largeWindow.findings().size()),
                marked.median, marked.p95, marked.worst,
                long(std::count_if(moves.begin(), moves.end(), [](double v) { return v >= 16.0; })), moveCount);
    std::printf("  the check that runs by itself after a change: first %.2f ms, after the drop (with repaint) "
                "%.2f ms\n",
                firstCheck, afterDrop);
    const bool met = guided.median < 16.0 && marked.median < 16.0;
    if (quick) {
        return bench::exitCode(quick, met);
    }
    if (guided.median >= 16.0) {
        std::printf("  MISSED: the median move with guides on takes 16 ms or more\n");
    }
    if (marked.median >= 16.0) {
        std::printf("  MISSED: the median move with findings marked takes 16 ms or more\n");
    }
    return met ? 0 : 1;
}
