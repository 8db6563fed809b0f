#pragma once
// The print system as CUPS's own library reaches it (CUPS_SERVER and client.conf honoured as for
// every CUPS program): the destination and its state, the job handed over, and the job followed
// until the printer has printed it. Every failure is one sentence for the user (ReportError).

#include <QByteArray>
#include <QString>

using http_t = struct _http_s;
using ipp_t = struct _ipp_s;

namespace report {

// What the scheduler says about a queue that decides how the pages are best sent to it.
struct QueueFacts {
    QString name;
    // The queue's driver takes raster pages (CUPS raster, PWG raster, Apple raster) and nothing a
    // PDF or PostScript printer takes: the queue turns every page into dots itself.
    bool rasterDriver = false;
    bool monochrome = false;
    // Thermal or direct-thermal media among its media types, or media printed to the very edge: a
    // label or receipt printer rather than an office printer that keeps margins.
    bool labelMedia = false;
    int dpi = 0; // printer-resolution-default; 0 when the queue reports none

    // A thermal (label or receipt) printer: it should get one-bit pages drawn at its own resolution,
    // so that every QR module is a whole number of its dots.
    bool isThermal() const { return rasterDriver && monochrome && labelMedia && dpi > 0; }
};

class CupsClient {
public:
    // Connects to the scheduler; no answer within `timeoutMs` is the print system not running.
    explicit CupsClient(int timeoutMs);
    ~CupsClient();
    CupsClient(const CupsClient&) = delete;
    CupsClient& operator=(const CupsClient&) = delete;

    // The destination lp would take without -d (LPDEST, PRINTER, lpoptions, the scheduler's default).
    QString defaultDestination();
    // Throws when the queue is unknown, stopped or refuses jobs, naming the administrator's reason.
    QueueFacts destination(const QString& name);
    // Hands a PDF to the queue as one job; `options` are CUPS options (name=value, as lp -o takes
    // them). Returns the scheduler's job id.
    int submit(const QString& printer, const QByteArray& pdf, const QString& jobName, const QStringList& options);
    // Follows the job until it is completed. A job that stops, is aborted or cancelled, or waits on a
    // stopped printer, and a job not printed within `waitMs`, is cancelled (so that it cannot come out
    // later) and reported in one sentence with the print system's reason.
    void waitUntilPrinted(const QString& printer, int jobId, int waitMs);

private:
    // Sends the request (taking it) and returns the answer, which the caller deletes; null with the
    // scheduler's status when it refused. Throws when the scheduler stopped answering.
    ipp_t* ask(ipp_t* request, int* status);
    QString printerUri(const QString& name) const;
    QString jobUri(int jobId) const;
    bool cancel(int jobId);

    http_t* m_http = nullptr;
    int m_timeoutMs;
    bool m_timedOut = false;
};

} // namespace report
