/*
 * Turns prepared reports into output: a vector PDF, PNG images of single pages, or a print job.
 * Every path draws through PagePainter in 1/96-inch page units, scaled onto the target device. The
 * PDF is built whole in memory, each page sized from its prepared page, then rewritten by the text
 * layer that PagePainter fed while painting. Writing a PDF file and printing both reuse that PDF,
 * and printing hands it to the lp command through a temporary file.
 */
#include "platform/report/exporter.h"

#include "platform/report/pagepainter.h"
#include "platform/report/pdftextlayer.h"
#include "platform/report/reporterror.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace report {

namespace {

// Device resolution of the PDF: painter coordinates are scaled from 1/96 inch onto it.
constexpr int kPdfResolution = 1200;

QPageSize pageSizeOf(const PreparedPage& page)
{
    // Page units are 1/96 inch and points 1/72 inch, so a 794 x 1123 page becomes 595.5 x 842.25
    // points; ExactMatch keeps that size rather than snapping to a nearby standard one.
    return QPageSize(QSizeF(page.width * 72.0 / 96.0, page.height * 72.0 / 96.0), QPageSize::Point, QString(),
                     QPageSize::ExactMatch);
}

// Qt's PDF engine writes the file; the text layer then gives ligatures and shared glyphs their
// characters (see PdfTextLayer).
QByteArray pdfOf(const PreparedReport& report, const QString& title)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    PdfTextLayer textLayer;
    QPdfWriter writer(&buffer);
    // The resolution fixes the device units the painter draws in, which is why the loop scales by
    // 1200 / 96 = 12.5.
    writer.setResolution(kPdfResolution);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Morvenda"));
    // Zero margins put the painter's origin at the paper's corner, so views land where the
    // prepared page places them.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    if (!report.pages.empty()) {
        // The first page is sized before painter.begin(), which opens that page; later pages are
        // sized in the loop just before newPage().
        writer.setPageSize(pageSizeOf(report.pages.front()));
    }
    QPainter painter;
    if (!painter.begin(&writer)) {
        throw ReportError(QStringLiteral("Cannot start the PDF output."));
    }
    const double scale = kPdfResolution / 96.0;
    for (std::size_t i = 0; i < report.pages.size(); ++i) {
        if (i > 0) {
            writer.setPageSize(pageSizeOf(report.pages[i]));
            writer.newPage();
        }
        // Saving and restoring around each page keeps the scale from compounding: without it the
        // second page would be drawn at 12.5 x 12.5.
        painter.save();
        painter.scale(scale, scale);
        PagePainter::paint(painter, report.pages[i], &textLayer);
        painter.restore();
    }
    painter.end();
    buffer.close();
    // The text layer rewrites the finished bytes, so it runs only after the painter has ended and
    // the buffer is closed.
    return textLayer.apply(data);
}

void writePdfTo(const PreparedReport& report, QIODevice* device, const QString& title)
{
    const QByteArray data = pdfOf(report, title);
    // A short write counts as failure, as does -1.
    if (device->write(data) != data.size()) {
        throw ReportError(QStringLiteral("Cannot write the PDF: %1").arg(device->errorString()));
    }
}

} // namespace

QByteArray Exporter::pdfData(const PreparedReport& report, const QString& title)
{
    return pdfOf(report, title);
}

void Exporter::writePdf(const PreparedReport& report, const QString& path, const QString& title)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw ReportError(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
    }
    writePdfTo(report, &file, title);
    // Buffered data can still fail to reach the file here; the file closes when it goes out of
    // scope.
    if (!file.flush()) {
        throw ReportError(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
    }
}

QImage Exporter::renderPage(const PreparedPage& page, double dpi)
{
    if (dpi < 10 || dpi > 2400) {
        throw ReportError(QStringLiteral("The resolution %1 dpi is out of range (10 to 2400).").arg(dpi));
    }
    const double scale = dpi / 96.0;
    const QSize size(qRound(page.width * scale), qRound(page.height * scale));
    // The product is taken in 64 bits to avoid int overflow. An A4 page of 794 x 1123 at 2400 dpi
    // scales by 25 to 19850 x 28075, about 557 million pixels, and is refused; at 1200 dpi it is
    // about 139 million and passes.
    if (qint64(size.width()) * size.height() > 400LL * 1000 * 1000) {
        throw ReportError(
            QStringLiteral("The image of %1 x %2 pixels would be too large.").arg(size.width()).arg(size.height()));
    }
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) {
        throw ReportError(
            QStringLiteral("Not enough memory for an image of %1 x %2 pixels.").arg(size.width()).arg(size.height()));
    }
    // An RGB32 image starts with undefined pixels, so it is filled white like paper.
    image.fill(Qt::white);
    // The stored resolution lets viewers show the true size: 300 dpi gives 300 / 0.0254, rounded
    // to 11811 dots per metre.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    PagePainter::paint(painter, page);
    painter.end();
    return image;
}

void Exporter::writePng(const PreparedReport& report, const QString& path, double dpi, int pageIndex)
{
    if (report.pages.empty()) {
        throw ReportError(QStringLiteral("The report has no page to write."));
    }
    const auto writeOne = [&](std::size_t index, const QString& target) {
        const QImage image = renderPage(report.pages[index], dpi);
        if (!image.save(target, "PNG")) {
            throw ReportError(QStringLiteral("Cannot write \"%1\".").arg(target));
        }
    };
    // A page index from 0 writes only that page; a %d in the path becomes its number from 1.
    if (pageIndex >= 0) {
        if (std::size_t(pageIndex) >= report.pages.size()) {
            throw ReportError(QStringLiteral("The report has no page %1.").arg(pageIndex + 1));
        }
        QString target = path;
        target.replace(QStringLiteral("%d"), QString::number(pageIndex + 1));
        writeOne(std::size_t(pageIndex), target);
        return;
    }
    // Without %d every page would overwrite the same file, so a plain name is allowed only for a
    // one-page report.
    if (!path.contains(QStringLiteral("%d")) && report.pages.size() > 1) {
        throw ReportError(QStringLiteral("The file name \"%1\" needs %d to hold every page.").arg(path));
    }
    for (std::size_t i = 0; i < report.pages.size(); ++i) {
        QString target = path;
        target.replace(QStringLiteral("%d"), QString::number(i + 1));
        writeOne(i, target);
    }
}

void Exporter::print(const PreparedReport& report, const PrintOptions& options, const QString& title)
{
    const QString docName = title.isEmpty() ? QStringLiteral("Morvenda") : title;
    // An output file turns printing into a PDF export, which happens even when the report has no
    // pages.
    if (!options.outputFile.isEmpty()) {
        writePdf(report, options.outputFile, docName);
        return;
    }
    if (report.pages.empty()) {
        return;
    }
    // The pages go to the print spooler as the same vector PDF that exportPdf writes: one painter
    // path for every output, and no print dialog or widget library needed.
    QString spooler = qEnvironmentVariable("MORVENDA_LP");
    if (spooler.isEmpty()) {
        spooler = QStandardPaths::findExecutable(QStringLiteral("lp"));
    }
    if (spooler.isEmpty() || !QFileInfo(spooler).isExecutable()) {
        throw ReportError(QStringLiteral("No print system is installed: the lp command of CUPS was not found."));
    }
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/morvenda-print-XXXXXX.pdf"));
    if (!file.open()) {
        throw ReportError(QStringLiteral("Cannot write the pages to print: %1").arg(file.errorString()));
    }
    writePdfTo(report, &file, docName);
    // Closing puts the data on disk before lp reads it. The temporary file is removed only when
    // this function returns, after lp has exited.
    file.close();

    QStringList arguments;
    if (!options.printerName.isEmpty()) {
        arguments << QStringLiteral("-d") << options.printerName;
    }
    // Copies never drop below 1, and -- keeps a file name starting with a dash from being read as
    // an option.
    arguments << QStringLiteral("-n") << QString::number(std::max(1, options.copies)) << QStringLiteral("-t") << docName
              << QStringLiteral("--") << file.fileName();
    QProcess lp;
    lp.start(spooler, arguments);
    if (!lp.waitForStarted(-1) || !lp.waitForFinished(-1)) {
        throw ReportError(QStringLiteral("The print system could not be started (%1).").arg(spooler));
    }
    const QString errors = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
    // The message about a missing default destination is turned into a plainer one only when no
    // printer was named.
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        if (options.printerName.isEmpty() &&
            errors.contains(QStringLiteral("no default destination"), Qt::CaseInsensitive)) {
            throw ReportError(QStringLiteral("There is no default printer."));
        }
        throw ReportError(QStringLiteral("Printing failed: %1")
                              .arg(errors.isEmpty() ? QStringLiteral("the print system refused the job") : errors));
    }
}

} // namespace report
