// Switching the designer's canvas between the expressions and the demo values on the built-in single
// and multi ticket templates with all 16 custom fields: the time from the switch to the canvas repainted, against the
// floor of repainting the same canvas with nothing switched. Prints figures; the target is 50 ms a
// switch, and the program fails when the median misses it. `--quick`: two switches each way, the
// target not checked.

#include "designer/ticketsampledata.h"
#include "platform/reportdesigner/canvas/designcanvas.h"
#include "platform/reportdesigner/window/designerwindow.h"
#include "quickmode.h"
#include "ticket/ticketforms.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Timed rounds per template in a full run; a quick run makes two.
constexpr int kRounds = 30;

// Sorts a copy and takes the element at size / 2, which is the upper of the middle pair when the
// count is even: with 30 rounds it is index 15. The vector must not be empty, and every caller
// passes at least two values.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The slowest round, printed beside the median so that one long pause the median hides still
// shows.
double worst(const std::vector<double>& v)
{
    return *std::max_element(v.begin(), v.end());
}

} // namespace

int main(int argc, char** argv)
{
    const bool quick = bench::takeQuickOption(argc, argv);
    const int rounds = quick ? 2 : kRounds;
    // Offscreen only when no platform was chosen, so a platform set by the caller is kept; it has
    // to be in the environment before the QApplication below reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Qt's standard configuration location follows XDG_CONFIG_HOME, so any settings read or
    // written in the run go to this empty folder, which is removed when `home` goes out of scope.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);

    ticket::TRepWeightTicketSample1 form;
    form.PrepareCustomFields(16);
    // The sample data is built for the same 16 fields that the form just prepared, so every custom
    // field on the canvas has a demo value to show.
    designer::TicketSampleData sampleData(form, nullptr, 16);
    bool met = true;
    const std::pair<const char*, report::Report*> templates[] = {{"single", &form.frxReport1},
                                                                 {"multi", &form.repMultiWeightsTicket}};
    for (const auto& [name, report] : templates) {
        reportdesigner::DesignerWindow window(report);
        window.setSampleDataProvider(&sampleData);
        window.resize(1280, 900);
        window.show();
        // Lets the window show and lay out before the canvas is taken; the untimed repaint after
        // it takes the first paint out of the first measured round.
        QApplication::processEvents();
        reportdesigner::DesignCanvas* canvas = window.canvas();
        canvas->setZoom(1);
        QWidget* viewport = canvas->viewport();
        viewport->repaint();

        QElapsedTimer timer;
        std::vector<double> floor;
        std::vector<double> toValues;
        std::vector<double> toExpressions;
        // Each round times three repaints in a fixed order: nothing switched, to demo values, back
        // to expressions. The canvas therefore shows expressions at the start of every round, and
        // each timed switch really changes what is drawn.
        for (int i = 0; i < rounds; ++i) {
            timer.start();
            // repaint() paints synchronously, so the elapsed time includes the whole paint and not
            // just a queued update.
            viewport->repaint();
            floor.push_back(timer.nsecsElapsed() / 1e6);
            timer.start();
            window.showContent(reportdesigner::CanvasContent::DemoValues);
            viewport->repaint();
            toValues.push_back(timer.nsecsElapsed() / 1e6);
            timer.start();
            window.showContent(reportdesigner::CanvasContent::Expressions);
            viewport->repaint();
            toExpressions.push_back(timer.nsecsElapsed() / 1e6);
        }
        const double f = median(floor);
        std::printf("values view switch: %s template, 16 custom fields, %d objects, platform %s, viewport %dx%d\n",
                    name, report->objectCount(), qPrintable(QGuiApplication::platformName()), viewport->width(),
                    viewport->height());
        std::printf("  repaint, nothing switched (floor): median %.2f ms, worst %.2f ms\n", f, worst(floor));
        std::printf("  to demo values + repaint:          median %.2f ms, worst %.2f ms, ratio to floor %.2f\n",
                    median(toValues), worst(toValues), median(toValues) / std::max(f, 1e-6));
        std::printf("  to expressions + repaint:          median %.2f ms, worst %.2f ms, ratio to floor %.2f\n",
                    median(toExpressions), worst(toExpressions), median(toExpressions) / std::max(f, 1e-6));
        // The 50 ms target is checked on the medians for each template; one template missing it
        // fails the whole run.
        if (median(toValues) > 50 || median(toExpressions) > 50) {
            met = false;
            if (!quick) {
                std::printf("  MISSED: a switch takes more than 50 ms\n");
            }
        }
    }
    // A quick run always ends through exitCode, which prints its note and returns 0 whatever `met`
    // is.
    if (quick) {
        return bench::exitCode(quick, met);
    }
    return met ? 0 : 1;
}
