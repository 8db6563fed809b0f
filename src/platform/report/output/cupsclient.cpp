/*
 * Talks to the CUPS scheduler over one connection opened in the constructor. destination checks a
 * queue and reports what it takes, submit sends a PDF as one job, and waitUntilPrinted polls that
 * job until it completes, cancelling it when it fails, its printer stops or time runs out. Every
 * request first clears m_timedOut, which the connection's timeout callback sets, and checks it
 * afterwards, turning a silent scheduler into a ReportError. ask() carries this for requests whose
 * answer is read; the other calls check the flag themselves.
 */
#include "platform/report/output/cupsclient.h"

#include "platform/report/model/reporterror.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryFile>
#include <QThread>

#include <cups/cups.h>

#include <algorithm>
#include <memory>

namespace report {

namespace {

struct IppDeleter {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppPointer = std::unique_ptr<ipp_t, IppDeleter>;

// The first value, trimmed; empty when the attribute or its string is missing.
QString text(ipp_t* answer, const char* name)
{
    ipp_attribute_t* attribute = ippFindAttribute(answer, name, IPP_TAG_ZERO);
    const char* value = attribute ? ippGetString(attribute, 0, nullptr) : nullptr;
    return value ? QString::fromUtf8(value).trimmed() : QString();
}

// IPP writes "none" for an empty keyword list, so a list holding only "none" comes back empty.
QStringList words(ipp_t* answer, const char* name)
{
    QStringList values;
    ipp_attribute_t* attribute = ippFindAttribute(answer, name, IPP_TAG_ZERO);
    for (int i = 0; attribute && i < ippGetCount(attribute); ++i) {
        if (const char* value = ippGetString(attribute, i, nullptr)) {
            values << QString::fromUtf8(value);
        }
    }
    values.removeAll(QStringLiteral("none"));
    return values;
}

// The first value, or fallback when the attribute is absent or has no values; used for plain
// integers and for enums such as printer-state.
int integer(ipp_t* answer, const char* name, int fallback)
{
    ipp_attribute_t* attribute = ippFindAttribute(answer, name, IPP_TAG_ZERO);
    return attribute && ippGetCount(attribute) > 0 ? ippGetInteger(attribute, 0) : fallback;
}

// A missing attribute gives false, so a printer that reports no margins is not taken for label
// media.
bool allZero(ipp_t* answer, const char* name)
{
    ipp_attribute_t* attribute = ippFindAttribute(answer, name, IPP_TAG_INTEGER);
    if (!attribute) {
        return false;
    }
    for (int i = 0; i < ippGetCount(attribute); ++i) {
        if (ippGetInteger(attribute, i) != 0) {
            return false;
        }
    }
    return true;
}

// "Paused" is what CUPS says of a queue stopped without a reason: no reason for the user.
QString withReason(const QString& sentence, const QString& reason)
{
    // An empty reason adds nothing; "Out of paper" appends " Reason: Out of paper" to the
    // sentence.
    return reason.isEmpty() || reason == QStringLiteral("Paused") ? sentence
                                                                  : sentence + QStringLiteral(" Reason: %1").arg(reason);
}

// The driver named in the queue's PPD takes raster pages and nothing that a PDF or PostScript printer
// takes: `*cupsFilter: "source cost program"`, `*cupsFilter2: "source destination cost program"`.
bool takesOnlyRaster(const QByteArray& ppd)
{
    // A vector source decides at once: the first such filter returns false, even after raster
    // lines. Otherwise one raster source is needed, and a PPD without filter lines gives false.
    // From `*cupsFilter: "application/vnd.cups-raster 0 driver"` the first word after the quote is
    // the source.
    static const QList<QByteArray> raster = {"application/vnd.cups-raster", "image/pwg-raster", "image/urf"};
    static const QList<QByteArray> vector = {"application/pdf", "application/vnd.cups-pdf", "application/postscript",
                                             "application/vnd.cups-postscript"};
    bool anyRaster = false;
    for (const QByteArray& line : ppd.split('\n')) {
        if (!line.startsWith("*cupsFilter:") && !line.startsWith("*cupsFilter2:")) {
            continue;
        }
        const qsizetype open = line.indexOf('"');
        const QByteArray source = line.mid(open + 1).simplified().split(' ').value(0);
        if (vector.contains(source)) {
            return false;
        }
        anyRaster = anyRaster || raster.contains(source);
    }
    return anyRaster;
}

const char* const kPrinterStateAttributes[] = {"printer-state", "printer-state-message", "printer-state-reasons",
                                               "printer-is-accepting-jobs"};

} // namespace

// The timeout is kept at 1 ms or more; it bounds the connection attempt and, in seconds, every
// later wait (1500 ms becomes 1.5 s).
CupsClient::CupsClient(int timeoutMs) : m_timeoutMs(std::max(1, timeoutMs))
{
    // The library keeps the server it found first; each print asks the environment again
    // (CUPS_SERVER may name another scheduler by now).
    cupsSetServer(nullptr);
    m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, m_timeoutMs, nullptr);
    // The message names CUPS_SERVER when it is set, since that is the scheduler the library tried.
    if (!m_http) {
        const QString server = qEnvironmentVariable("CUPS_SERVER");
        throw ReportError(
            server.isEmpty()
                ? QStringLiteral("The print system is not running (no CUPS scheduler answers).")
                : QStringLiteral("The print system is not running (no CUPS scheduler answers at %1).").arg(server));
    }
    // The callback only marks the timeout; the calling method reads the flag after the request
    // returns, since the request's result alone would not tell a timeout from another failure.
    httpSetTimeout(
        m_http, m_timeoutMs / 1000.0,
        [](http_t*, void* self) {
            static_cast<CupsClient*>(self)->m_timedOut = true;
            return 0; // give up the request
        },
        this);
}

CupsClient::~CupsClient()
{
    httpClose(m_http);
}

// cupsDoRequest frees the request; the caller owns the answer. A timeout, or no answer with
// service unavailable, throws. Any status from bad request upward gives nullptr with the status in
// *status, so callers can single out not-found. Seconds round down with a floor of 1: 1500 ms and
// 400 ms both read as 1.
ipp_t* CupsClient::ask(ipp_t* request, int* status)
{
    m_timedOut = false;
    ipp_t* answer = cupsDoRequest(m_http, request, "/");
    if (m_timedOut || (!answer && cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)) {
        ippDelete(answer);
        throw ReportError(QStringLiteral("The print system did not answer within %1 second(s).")
                              .arg(std::max(1, m_timeoutMs / 1000)));
    }
    *status = cupsLastError();
    if (*status >= IPP_STATUS_ERROR_BAD_REQUEST) {
        ippDelete(answer);
        return nullptr;
    }
    return answer;
}

QString CupsClient::printerUri(const QString& name) const
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     name.toUtf8().constData());
    return QString::fromUtf8(uri);
}

QString CupsClient::jobUri(int jobId) const
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", jobId);
    return QString::fromUtf8(uri);
}

// cupsGetDefault2 does not go through ask(), so the flag is handled here; a null or empty name
// means no default queue.
QString CupsClient::defaultDestination()
{
    m_timedOut = false;
    const char* name = cupsGetDefault2(m_http);
    if (m_timedOut) {
        throw ReportError(QStringLiteral("The print system did not answer within %1 second(s).")
                              .arg(std::max(1, m_timeoutMs / 1000)));
    }
    if (!name || !*name) {
        throw ReportError(QStringLiteral("There is no default printer."));
    }
    return QString::fromUtf8(name);
}

// Refuses before anything is sent, in this order: unknown queue, stopped queue, queue refusing
// jobs, each with the command that clears it. Only then are the facts filled from the same answer
// and from the queue's PPD.
QueueFacts CupsClient::destination(const QString& name)
{
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(name).toUtf8().constData());
    const char* const wanted[] = {"printer-state",
                                  "printer-state-message",
                                  "printer-is-accepting-jobs",
                                  "color-supported",
                                  "printer-resolution-default",
                                  "media-type-supported",
                                  "media-left-margin-supported",
                                  "media-right-margin-supported",
                                  "media-top-margin-supported",
                                  "media-bottom-margin-supported"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(wanted)), nullptr,
                  wanted);
    int status = 0;
    const IppPointer answer(ask(request, &status));
    if (!answer) {
        if (status == IPP_STATUS_ERROR_NOT_FOUND) {
            throw ReportError(QStringLiteral("There is no printer named \"%1\".").arg(name));
        }
        throw ReportError(QStringLiteral("The print system cannot tell the state of the printer \"%1\": %2")
                              .arg(name, QString::fromUtf8(cupsLastErrorString())));
    }
    const QString reason = text(answer.get(), "printer-state-message");
    if (integer(answer.get(), "printer-state", IPP_PSTATE_IDLE) == IPP_PSTATE_STOPPED) {
        throw ReportError(withReason(QStringLiteral("The printer \"%1\" is stopped; nothing was sent to it. "
                                                    "Start it again (cupsenable %1) and print once more.")
                                         .arg(name),
                                     reason));
    }
    ipp_attribute_t* accepting = ippFindAttribute(answer.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    if (accepting && !ippGetBoolean(accepting, 0)) {
        throw ReportError(withReason(QStringLiteral("The printer \"%1\" refuses new jobs; nothing was sent to it. "
                                                    "Let it accept jobs again (cupsaccept %1) and print once more.")
                                         .arg(name),
                                     reason));
    }

    QueueFacts facts;
    facts.name = name;
    ipp_attribute_t* colour = ippFindAttribute(answer.get(), "color-supported", IPP_TAG_BOOLEAN);
    // Only an explicit false marks the queue monochrome; a queue that does not report colour
    // support counts as colour.
    facts.monochrome = colour && !ippGetBoolean(colour, 0);
    if (ipp_attribute_t* resolution = ippFindAttribute(answer.get(), "printer-resolution-default", IPP_TAG_RESOLUTION)) {
        int y = 0;
        ipp_res_t units = IPP_RES_PER_INCH;
        const int x = ippGetResolution(resolution, 0, &y, &units);
        // Per-centimetre resolutions become per inch: 118 × 2.54 = 299.72, rounded to 300. Without
        // a default resolution dpi keeps its default.
        facts.dpi = units == IPP_RES_PER_CM ? qRound(x * 2.54) : x;
    }
    const QStringList mediaTypes = words(answer.get(), "media-type-supported");
    // Label media: a thermal or direct media type, or all four margin lists reported and all zero.
    facts.labelMedia = mediaTypes.contains(QStringLiteral("thermal")) || mediaTypes.contains(QStringLiteral("direct")) ||
                       (allZero(answer.get(), "media-left-margin-supported") &&
                        allZero(answer.get(), "media-right-margin-supported") &&
                        allZero(answer.get(), "media-top-margin-supported") &&
                        allZero(answer.get(), "media-bottom-margin-supported"));

    // The driver is only told in the queue's PPD; a queue without one (raw, driverless) takes PDF.
    QTemporaryFile ppd;
    // A temporary file that cannot be opened, or any answer but OK to the PPD request, skips the
    // driver check, and rasterDriver keeps its default.
    if (ppd.open()) {
        m_timedOut = false;
        const QByteArray resource = QByteArrayLiteral("/printers/") + name.toUtf8() + QByteArrayLiteral(".ppd");
        const http_status_t got = cupsGetFd(m_http, resource.constData(), int(ppd.handle()));
        if (m_timedOut) {
            throw ReportError(QStringLiteral("The print system did not answer within %1 second(s).")
                                  .arg(std::max(1, m_timeoutMs / 1000)));
        }
        if (got == HTTP_STATUS_OK) {
            // Reopened by name so that reading starts at the beginning of what cupsGetFd wrote
            // through the descriptor.
            QFile written(ppd.fileName());
            facts.rasterDriver = written.open(QIODevice::ReadOnly) && takesOnlyRaster(written.readAll());
        }
    }
    return facts;
}

// Options are lp-style "name=value" texts such as "media=A4", split at the first '='.
int CupsClient::submit(const QString& printer, const QByteArray& pdf, const QString& jobName, const QStringList& options)
{
    IppPointer request(ippNewRequest(IPP_OP_PRINT_JOB));
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri(printer).toUtf8().constData());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, jobName.toUtf8().constData());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, "application/pdf");
    cups_option_t* parsed = nullptr;
    int count = 0;
    for (const QString& option : options) {
        const qsizetype equals = option.indexOf(QLatin1Char('='));
        count = cupsAddOption(option.left(equals).toUtf8().constData(), option.mid(equals + 1).toUtf8().constData(),
                              count, &parsed);
    }
    // The way lp encodes its -o options: each in the group the scheduler expects it in.
    cupsEncodeOptions2(request.get(), count, parsed, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request.get(), count, parsed, IPP_TAG_JOB);
    cupsFreeOptions(count, parsed);

    // The library streams the document from a file, retrying where the scheduler asks it to.
    QTemporaryFile document;
    // flush hands QFile's buffered bytes to the descriptor before the library reads it; a failed
    // or short write, flush or seek throws before anything is sent.
    if (!document.open() || document.write(pdf) != pdf.size() || !document.flush() || !document.seek(0)) {
        throw ReportError(QStringLiteral("Cannot write the pages to print: %1").arg(document.errorString()));
    }
    m_timedOut = false;
    // cupsDoIORequest takes the request, hence release(); -1 asks for no output file.
    const IppPointer answer(cupsDoIORequest(m_http, request.release(), "/", int(document.handle()), -1));
    if (m_timedOut) {
        throw ReportError(QStringLiteral("The print system did not answer within %1 second(s).")
                              .arg(std::max(1, m_timeoutMs / 1000)));
    }
    // Refusal and an unknown queue get their own messages; any other error status, or an answer
    // without a positive job-id, is a failure.
    const ipp_status_t status = cupsLastError();
    if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
        throw ReportError(QStringLiteral("The printer \"%1\" refuses new jobs; nothing was sent to it.").arg(printer));
    }
    if (status == IPP_STATUS_ERROR_NOT_FOUND) {
        throw ReportError(QStringLiteral("There is no printer named \"%1\".").arg(printer));
    }
    const int job = answer ? integer(answer.get(), "job-id", 0) : 0;
    if (status >= IPP_STATUS_ERROR_BAD_REQUEST || job <= 0) {
        throw ReportError(QStringLiteral("Printing failed: %1").arg(QString::fromUtf8(cupsLastErrorString())));
    }
    return job;
}

// True when the scheduler accepted the cancel; the answer is held only to be freed, and a timeout
// still throws from ask().
bool CupsClient::cancel(int jobId)
{
    ipp_t* request = ippNewRequest(IPP_OP_CANCEL_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, jobUri(jobId).toUtf8().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    int status = 0;
    const IppPointer answer(ask(request, &status));
    return status < IPP_STATUS_ERROR_BAD_REQUEST;
}

void CupsClient::waitUntilPrinted(const QString& printer, int jobId, int waitMs)
{
    const QString job = QStringLiteral("%1-%2").arg(printer).arg(jobId);
    // A job the scheduler no longer knows throws, and a missing job-state counts as pending. The
    // reason is the printer's message for the job, else the state's name and the job's reasons,
    // such as "job processing, job-printing".
    const auto jobState = [&](QString* reason) {
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, jobUri(jobId).toUtf8().constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        const char* const wanted[] = {"job-state", "job-state-reasons", "job-printer-state-message"};
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(wanted)),
                      nullptr, wanted);
        int status = 0;
        const IppPointer answer(ask(request, &status));
        if (!answer) {
            throw ReportError(QStringLiteral("The print system lost job %1 before it was printed: %2")
                                  .arg(job, QString::fromUtf8(cupsLastErrorString())));
        }
        const int state = integer(answer.get(), "job-state", IPP_JSTATE_PENDING);
        *reason = text(answer.get(), "job-printer-state-message");
        if (reason->isEmpty()) {
            QStringList why = words(answer.get(), "job-state-reasons");
            why.prepend(QStringLiteral("job %1").arg(QString::fromUtf8(ippEnumString("job-state", state))));
            *reason = why.join(QStringLiteral(", "));
        }
        return state;
    };
    // A failed query counts as not stopped, leaving the job to the deadline.
    const auto printerStopped = [&](QString* reason) {
        ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     printerUri(printer).toUtf8().constData());
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                      int(std::size(kPrinterStateAttributes)), nullptr, kPrinterStateAttributes);
        int status = 0;
        const IppPointer answer(ask(request, &status));
        if (!answer || integer(answer.get(), "printer-state", IPP_PSTATE_IDLE) != IPP_PSTATE_STOPPED) {
            return false;
        }
        *reason = text(answer.get(), "printer-state-message");
        if (reason->isEmpty() || *reason == QStringLiteral("Paused")) {
            *reason = QStringLiteral("the printer was stopped");
        }
        return true;
    };

    QElapsedTimer waited;
    waited.start();
    // The pause grows 25, 50, 100, 200, then stays at 250 ms.
    int pause = 25;
    QString reason;
    for (;;) {
        const int state = jobState(&reason);
        if (state == IPP_JSTATE_COMPLETED) {
            return;
        }
        // Stopped, cancelled and aborted jobs will not complete; a pending or processing job fails
        // too when its printer is stopped.
        bool failed = state == IPP_JSTATE_STOPPED || state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED;
        if (!failed) {
            QString stopped;
            // A job waiting on a stopped printer would print whenever someone starts it again.
            if (printerStopped(&stopped)) {
                failed = true;
                reason = stopped;
            }
        }
        // Lateness counts only for a job that has not failed, so a failure always gets the failure
        // message.
        const bool late = !failed && waited.elapsed() >= waitMs;
        if (failed || late) {
            // Taken off the queue, so that the ticket cannot come out later without anyone knowing.
            if (state != IPP_JSTATE_CANCELED && state != IPP_JSTATE_ABORTED && !cancel(jobId)) {
                QString now;
                if (jobState(&now) == IPP_JSTATE_COMPLETED) {
                    return;
                }
            }
            if (late) {
                throw ReportError(QStringLiteral("The printer \"%1\" had not printed job %2 after %3 s (%4); the "
                                                 "job was cancelled so that it cannot come out later: check the "
                                                 "printer and print again.")
                                      .arg(printer, job)
                                      .arg(std::max(1, waitMs / 1000))
                                      .arg(reason));
            }
            throw ReportError(QStringLiteral("The printer \"%1\" did not print job %2 (%3); the job was taken off "
                                             "the queue so that it cannot come out later: check the printer and "
                                             "print again.")
                                  .arg(printer, job, reason));
        }
        // Never sleeps past the deadline: with waitMs 1000, 990 ms gone and a pause of 250, it
        // sleeps 10 ms; past the deadline it sleeps 1 ms.
        QThread::msleep(ulong(std::clamp<qint64>(waitMs - waited.elapsed(), 1, pause)));
        pause = std::min(pause * 2, 250);
    }
}

} // namespace report
