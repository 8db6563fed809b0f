#include "platform/report/output/exporter.h"

#include "common/textutil.h"

#include "platform/report/model/page.h"
#include "platform/report/model/reporterror.h"
#include "platform/report/output/cupsclient.h"
#include "platform/report/output/pagepainter.h"
#include "platform/report/output/pdftextlayer.h"
#include "platform/report/output/rasterpdf.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <functional>

namespace report {

namespace {

// Device resolution of the PDF: painter coordinates are scaled from 1/96 inch onto it.
constexpr int kPdfResolution = 1200;

QPageSize pageSizeOf(const PreparedPage& page)
{
    return QPageSize(QSizeF(page.width * 72.0 / 96.0, page.height * 72.0 / 96.0), QPageSize::Point, QString(),
                     QPageSize::ExactMatch);
}

// Qt's PDF engine writes page sizes in whole points. A roll's width (80 mm is 226.77 pt) is put back
// exactly, in as many characters as the rounded one ("227.000000"), so that every offset of the
// file stays right. (A roll's height is a whole number of points already.)
QByteArray withExactRollWidths(QByteArray pdf, const PreparedReport& report)
{
    qsizetype at = 0;
    for (const PreparedPage& page : report.pages) {
        at = pdf.indexOf("/MediaBox [0 0 ", at);
        if (at < 0) {
            break;
        }
        at += 15;
        const qsizetype end = pdf.indexOf(' ', at);
        if (!page.roll || end < 0) {
            continue;
        }
        const qsizetype length = end - at;
        const double exact = page.width * 72.0 / 96.0;
        const qsizetype precision = length - QByteArray::number(qint64(exact)).size() - 1;
        const QByteArray text = QByteArray::number(exact, 'f', int(precision));
        if (precision > 0 && text.size() == length) {
            pdf.replace(at, length, text);
        }
    }
    return pdf;
}

// One PDF page a prepared page, each of its page's size (a roll's width exact), at the resolution
// given; `drawPage` paints page i with a painter in the writer's units.
QByteArray pagesPdf(const PreparedReport& report, int resolution, const QString& title,
                    const std::function<void(QPainter&, std::size_t)>& drawPage)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(resolution);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Morvenda"));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    if (!report.pages.empty()) {
        writer.setPageSize(pageSizeOf(report.pages.front()));
    }
    QPainter painter;
    if (!painter.begin(&writer)) {
        throw ReportError(QStringLiteral("Cannot start the PDF output."));
    }
    for (std::size_t i = 0; i < report.pages.size(); ++i) {
        if (i > 0) {
            writer.setPageSize(pageSizeOf(report.pages[i]));
            writer.newPage();
        }
        drawPage(painter, i);
    }
    painter.end();
    buffer.close();
    return withExactRollWidths(std::move(data), report);
}

// Qt's PDF engine writes the file; the text layer then gives ligatures and shared glyphs their
// characters (see PdfTextLayer).
QByteArray pdfOf(const PreparedReport& report, const QString& title)
{
    PdfTextLayer textLayer;
    const double scale = kPdfResolution / 96.0;
    const QByteArray data = pagesPdf(report, kPdfResolution, title, [&](QPainter& painter, std::size_t i) {
        painter.save();
        painter.scale(scale, scale);
        PagePainter::paint(painter, report.pages[i], &textLayer);
        painter.restore();
    });
    return textLayer.apply(data);
}

void writePdfTo(const PreparedReport& report, QIODevice* device, const QString& title)
{
    const QByteArray data = pdfOf(report, title);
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
    if (!file.flush()) {
        throw ReportError(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
    }
}

namespace {

QImage paintedPage(const PreparedPage& page, double dpi, bool antialiased)
{
    if (dpi < 10 || dpi > 2400) {
        throw ReportError(QStringLiteral("The resolution %1 dpi is out of range (10 to 2400).").arg(dpi));
    }
    const double scale = dpi / 96.0;
    const QSize size(qRound(page.width * scale), qRound(page.height * scale));
    if (qint64(size.width()) * size.height() > 400LL * 1000 * 1000) {
        throw ReportError(
            QStringLiteral("The image of %1 x %2 pixels would be too large.").arg(size.width()).arg(size.height()));
    }
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) {
        throw ReportError(
            QStringLiteral("Not enough memory for an image of %1 x %2 pixels.").arg(size.width()).arg(size.height()));
    }
    image.fill(Qt::white);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    painter.setRenderHint(QPainter::TextAntialiasing, antialiased);
    painter.scale(scale, scale);
    PagePainter::paint(painter, page);
    painter.end();
    return image;
}

} // namespace

QImage Exporter::renderPage(const PreparedPage& page, double dpi)
{
    return paintedPage(page, dpi, true);
}

QImage Exporter::renderMonoPage(const PreparedPage& page, double dpi)
{
    const QImage drawn = paintedPage(page, dpi, false);
    // Text, lines and symbols are already black or white: a threshold keeps their edges as drawn.
    QImage mono = drawn.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither | Qt::AvoidDither);
    mono.setDotsPerMeterX(drawn.dotsPerMeterX());
    mono.setDotsPerMeterY(drawn.dotsPerMeterY());
    // A photograph under a threshold turns into black patches; its tones are dithered instead.
    const uint black = qGray(mono.color(0)) < 128 ? 0 : 1;
    const double scale = dpi / 96.0;
    for (const PreparedItem& item : page.items) {
        const auto* picture = std::get_if<ImageItem>(&item);
        if (!picture || picture->image.isNull()) {
            continue;
        }
        const QRect area = QRectF(picture->rect.topLeft() * scale, picture->rect.size() * scale)
                               .toAlignedRect()
                               .intersected(drawn.rect());
        if (area.isEmpty()) {
            continue;
        }
        const QImage dithered = drawn.copy(area).convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::DiffuseDither);
        const uint ditheredBlack = qGray(dithered.color(0)) < 128 ? 0 : 1;
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x) {
                const bool dark = uint(dithered.pixelIndex(x, y)) == ditheredBlack;
                mono.setPixel(area.left() + x, area.top() + y, dark ? black : 1 - black);
            }
        }
    }
    return mono;
}

QByteArray Exporter::rasterPdfData(const PreparedReport& report, double dpi, bool mono, const QString& title)
{
    if (mono) {
        QList<QImage> pictures;
        for (const PreparedPage& page : report.pages) {
            pictures.append(renderMonoPage(page, dpi));
        }
        return monoPicturesPdf(pictures, dpi, title);
    }
    return pagesPdf(report, qRound(dpi), title, [&](QPainter& painter, std::size_t i) {
        // Without JPEG's blur, which would put grey around every edge.
        painter.setRenderHint(QPainter::LosslessImageRendering);
        // One picture pixel a device unit: the printer gets the dots as they were drawn.
        painter.drawImage(QPointF(0, 0), renderPage(report.pages[i], dpi));
    });
}

std::vector<PreparationWarning> Exporter::rasterWarnings(const PreparedReport& report, double dpi)
{
    std::vector<PreparationWarning> warnings;
    for (const PreparedPage& page : report.pages) {
        for (const PreparedItem& item : page.items) {
            const auto* qr = std::get_if<QrItem>(&item);
            if (!qr || !qr->symbol.isValid() || qr->moduleSize * dpi / 96.0 >= 2) {
                continue;
            }
            warnings.push_back(PreparationWarning{
                PreparationWarning::Kind::Qr, qr->name,
                QCoreApplication::translate("report", "at %1 dpi the QR symbol's modules are 1 pixel wide and may "
                                                      "not scan; %2 dpi or more gives them 2")
                    .arg(common::isolatedWhenRightToLeft(dpi))
                    .arg(common::isolatedWhenRightToLeft(int(std::ceil(2 * 96.0 / qr->moduleSize))))});
        }
    }
    return warnings;
}

void Exporter::writePng(const PreparedReport& report, const QString& path, double dpi, int pageIndex, bool mono)
{
    if (report.pages.empty()) {
        throw ReportError(QStringLiteral("The report has no page to write."));
    }
    const auto writeOne = [&](std::size_t index, const QString& target) {
        const QImage image = mono ? renderMonoPage(report.pages[index], dpi) : renderPage(report.pages[index], dpi);
        if (!image.save(target, "PNG")) {
            throw ReportError(QStringLiteral("Cannot write \"%1\".").arg(target));
        }
    };
    if (pageIndex >= 0) {
        if (std::size_t(pageIndex) >= report.pages.size()) {
            throw ReportError(QStringLiteral("The report has no page %1.").arg(pageIndex + 1));
        }
        QString target = path;
        target.replace(QStringLiteral("%d"), QString::number(pageIndex + 1));
        writeOne(std::size_t(pageIndex), target);
        return;
    }
    if (!path.contains(QStringLiteral("%d")) && report.pages.size() > 1) {
        throw ReportError(QStringLiteral("The file name \"%1\" needs %d to hold every page.").arg(path));
    }
    for (std::size_t i = 0; i < report.pages.size(); ++i) {
        QString target = path;
        target.replace(QStringLiteral("%d"), QString::number(i + 1));
        writeOne(i, target);
    }
}

namespace {

// Paper of the page's own size, in tenths of a millimetre as CUPS reads sizes ("Custom.80x123.4mm"):
// the longest page of the job when its pages differ. A page cut from a roll asks for it so that the
// printer feeds exactly one ticket; pictures of whole dots ask for it for every page, since a printer
// that fitted them onto other paper would scale the dots. Empty when nothing asks for it.
QString pageMedia(const PreparedReport& report, bool everyPage)
{
    double width = 0;
    double height = 0;
    for (const PreparedPage& page : report.pages) {
        if (page.roll || everyPage) {
            width = std::max(width, page.width);
            height = std::max(height, page.height);
        }
    }
    if (width <= 0) {
        return {};
    }
    const auto mm = [](double units) {
        return QString::number(std::round(units / kUnitsPerMm * 10) / 10, 'g', QLocale::FloatingPointShortest);
    };
    return QStringLiteral("media=Custom.%1x%2mm").arg(mm(width), mm(height));
}

// The resolution of a thermal printer when its queue does not say.
constexpr double kThermalDpi = 203;

} // namespace

QString Exporter::print(const PreparedReport& report, const PrintOptions& options, const QString& title)
{
    const QString docName = title.isEmpty() ? QStringLiteral("Morvenda") : title;
    if (!options.outputFile.isEmpty()) {
        writePdf(report, options.outputFile, docName);
        return {};
    }
    if (report.pages.empty()) {
        return {};
    }
    // The queue is asked about first, so that a stopped queue does not silently keep the ticket and
    // a missing printer is named before anything is sent.
    CupsClient cups(options.timeoutMs);
    const QString printer = options.printerName.isEmpty() ? cups.defaultDestination() : options.printerName;
    const QueueFacts queue = cups.destination(printer);

    // A thermal printer's own filters would scale the drawn pages onto its dots, QR modules
    // included; pictures drawn at its resolution keep every module a whole number of dots.
    double dpi = options.dpi;
    bool mono = options.mono;
    if (dpi <= 0 && (mono || (!options.vector && queue.isThermal()))) {
        dpi = queue.dpi > 0 ? queue.dpi : kThermalDpi;
        mono = true;
    }
    QStringList jobOptions;
    QByteArray document;
    if (dpi > 0) {
        document = rasterPdfData(report, dpi, mono, docName);
        jobOptions << QStringLiteral("print-scaling=none");
    } else {
        // The same vector PDF that exportPdf writes: one painter path for every output.
        document = pdfOf(report, docName);
    }
    if (const QString media = pageMedia(report, dpi > 0); !media.isEmpty()) {
        jobOptions << media;
    }
    const int job =
        cups.submit(printer, document, options.jobName.isEmpty() ? docName : options.jobName, jobOptions);
    cups.waitUntilPrinted(printer, job, options.waitMs);
    return QStringLiteral("%1-%2").arg(printer).arg(job);
}

} // namespace report
