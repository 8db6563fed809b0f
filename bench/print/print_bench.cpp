// Handing a ticket to CUPS: the print path (connect to the scheduler through libcups, ask for the
// queue's state and driver, send the job) against `lp` of the same PDF, on a private scheduler with a
// queue like the print tests'. Prints the medians and their ratio (target: at most 1.5), and the
// whole print path until the job is printed, for information. `--quick`: two rounds, the target not
// checked.

#include "platform/report/layout/preparedreport.h"
#include "platform/report/output/cupsclient.h"
#include "platform/report/output/exporter.h"
#include "quickmode.h"
#include "support/printscheduler.h"
#include "ticket/ticketforms.h"
#include "ticket/ticketpreparation.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int run(testsupport::PrintScheduler& scheduler, const QString& queue, const report::PreparedReport& prepared,
        const QByteArray& pdf, const QString& file, const QString& lp, bool quick);

} // namespace

int main(int argc, char** argv)
{
    // The scheduler writes its queues' output as files, which it refuses under /dev: the quick mode's
    // temporary folder in /dev/shm is no place for it (and this benchmark makes no database).
    const QByteArray temporary = qgetenv("TMPDIR");
    const bool quick = bench::takeQuickOption(argc, argv);
    if (temporary.isEmpty()) {
        qunsetenv("TMPDIR");
    }
    QGuiApplication app(argc, argv);
    testsupport::PrintScheduler scheduler;
    QString why;
    if (!scheduler.start(&why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 2;
    }
    const QString queue = QStringLiteral("Tickets");
    scheduler.addQueue(queue);

    ticket::TRepWeightTicketSample1 form(nullptr);
    ticket::PrepareTicket(form, ticket::DemoTicket{3}, ticket::TicketStage::Printable);
    const QByteArray pdf = report::Exporter::pdfData(form.frxReport1.prepared(), QStringLiteral("bench"));
    const QString file = scheduler.folder() + QStringLiteral("/ticket.pdf");
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size()) {
        return 2;
    }
    out.close();
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (lp.isEmpty()) {
        std::fprintf(stderr, "lp is not installed (package cups-client)\n");
        return 2;
    }

    try {
        return run(scheduler, queue, form.frxReport1.prepared(), pdf, file, lp, quick);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2; // the scheduler stops with its object
    }
}

namespace {

int run(testsupport::PrintScheduler& scheduler, const QString& queue, const report::PreparedReport& prepared,
        const QByteArray& pdf, const QString& file, const QString& lp, bool quick)
{
    const int rounds = quick ? 2 : 30;
    std::vector<double> ours;
    std::vector<double> theirs;
    std::vector<double> printed;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        {
            report::CupsClient cups(60000);
            cups.destination(queue);
            cups.submit(queue, pdf, QStringLiteral("Ticket 1 \u2013 single"), {});
        }
        ours.push_back(double(timer.nsecsElapsed()) / 1e6);

        timer.restart();
        QProcess process;
        process.start(lp, {QStringLiteral("-d"), queue, QStringLiteral("-t"), QStringLiteral("Ticket 1 \u2013 single"),
                           QStringLiteral("--"), file});
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            std::fprintf(stderr, "lp failed: %s\n", process.readAllStandardError().constData());
            return 2;
        }
        theirs.push_back(double(timer.nsecsElapsed()) / 1e6);

        timer.restart();
        report::PrintOptions options;
        options.printerName = queue;
        report::Exporter::print(prepared, options, QStringLiteral("bench"));
        printed.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const double ratio = median(ours) / median(theirs);
    std::printf("hand a ticket to CUPS (libcups: state, driver, job): %.2f ms median\n", median(ours));
    std::printf("lp of the same PDF:                                 %.2f ms median\n", median(theirs));
    std::printf("ratio: %.2f (target <= 1.5)\n", ratio);
    std::printf("whole print path until printed (PDF drawn, job followed): %.2f ms median\n", median(printed));
    scheduler.stop();
    return bench::exitCode(quick, ratio <= 1.5);
}

} // namespace
