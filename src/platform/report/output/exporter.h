#pragma once
// Output of prepared pages through one painter path: vector PDF, PNG images at a chosen resolution,
// and the printer. Every output draws the same items with PagePainter.

#include "platform/report/layout/preparedreport.h"

namespace report {

struct PngOptions {
    double dpi = 96;
    // -1: every page; the file name then holds a %d that takes the page number (from 1).
    int pageIndex = 0;
    // One bit a pixel at the printer's resolution, as a thermal printer prints: see renderMonoPage.
    bool mono = false;
};

struct PrintOptions {
    QString printerName; // empty: the report's printer, else the system's default printer
    int copies = 0;      // 0: the report's setting
    QString outputFile;  // when set, the printer path writes a PDF file there instead of printing
    // How long one request to the print system may take before it is given up as not answering.
    int timeoutMs = 60000;
    // For a raster printer: above 0, the pages go to the queue as pictures at this resolution (a PDF
    // of one picture a page), one bit a pixel with `mono`, so the printer prints every dot as drawn.
    // `mono` alone draws them at the queue's own resolution.
    double dpi = 0;
    bool mono = false;
    // How long the job may take until the printer has printed it; a job not printed by then is
    // cancelled and reported, so that it cannot come out later unnoticed.
    int waitMs = 60000;
    // The pages as drawn (PDF) even to a thermal queue, which otherwise gets one-bit pictures at
    // its resolution.
    bool vector = false;
    QString jobName = {}; // what the queue lists the job as; empty: the title
};

class Exporter {
public:
    static void writePdf(const PreparedReport& report, const QString& path, const QString& title = {});
    static QByteArray pdfData(const PreparedReport& report, const QString& title = {});
    // pageIndex -1 writes every page (path must hold %d); otherwise that page (from 0).
    static void writePng(const PreparedReport& report, const QString& path, double dpi, int pageIndex,
                         bool mono = false);
    static QImage renderPage(const PreparedPage& page, double dpi);
    // The page as a thermal printer prints it at `dpi`: black and white only (Format_Mono), text
    // and lines drawn without anti-aliasing, QR modules of whole dots, pictures dithered.
    static QImage renderMonoPage(const PreparedPage& page, double dpi);
    // A PDF of one picture a page, each at `dpi` and the page's size (mono: one bit a pixel).
    static QByteArray rasterPdfData(const PreparedReport& report, double dpi, bool mono, const QString& title = {});
    // What a picture at `dpi` cannot show as printed: QR symbols whose modules come out narrower than
    // the two pixels a reader needs (the symbol is still drawn whole, with modules of whole pixels).
    // One a symbol drawn: a symbol printed on several pages is named each time.
    static std::vector<PreparationWarning> rasterWarnings(const PreparedReport& report, double dpi);
    // No dialog, no progress window. Returns the print system's job id (empty when writing a file)
    // once the printer has printed the job. Throws ReportError with a sentence for the user when there
    // is no printer to print on, the printer is unknown, stopped or refuses jobs, the print system
    // does not answer in time, or the job failed or was not printed within options.waitMs (then it
    // is cancelled).
    static QString print(const PreparedReport& report, const PrintOptions& options, const QString& title = {});
};

} // namespace report
