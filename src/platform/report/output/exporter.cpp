#include "platform/report/output/exporter.h"

#include "common/textutil.h"

#include "platform/report/model/page.h"
#include "platform/report/model/reporterror.h"
#include "platform/report/output/pagepainter.h"
#include "platform/report/output/pdftextlayer.h"
#include "platform/report/output/rasterpdf.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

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

struct ToolRun {
    int exitCode = 0;
    QString output;
    QString errors;
};

// Runs one command of the print system with an argument vector and a time limit. The C locale
// keeps its answers in the words that are matched below.
ToolRun runPrintTool(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted(timeoutMs)) {
        throw ReportError(QStringLiteral("The print system could not be started (%1).").arg(program));
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        throw ReportError(QStringLiteral("The print system did not answer within %1 second(s) (%2).")
                              .arg(std::max(1, timeoutMs / 1000))
                              .arg(QFileInfo(program).fileName()));
    }
    ToolRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    run.errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return run;
}

// The second line of a state answer of lpstat holds the reason an administrator gave.
QString withReason(const QString& sentence, const QString& answer)
{
    const QStringList lines = answer.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString reason = lines.size() > 1 ? lines.at(1).trimmed() : QString();
    return reason.isEmpty() || reason == QStringLiteral("Paused")
               ? sentence
               : sentence + QStringLiteral(" Reason: %1").arg(reason);
}

// Asks the print system about the destination before a job is sent, so that a stopped queue does not
// silently keep the ticket and a missing printer is named. Only definite answers count: when lpstat
// cannot reach the scheduler, lp itself reports that afterwards.
void checkDestination(const QString& lpstat, const QString& printerName, int timeoutMs)
{
    // Without a scheduler lpstat would answer "no default destination", which sends the user
    // looking for the wrong fault.
    const ToolRun scheduler = runPrintTool(lpstat, {QStringLiteral("-r")}, timeoutMs);
    if (scheduler.output.contains(QStringLiteral("scheduler is not running"))) {
        const QString server = qEnvironmentVariable("CUPS_SERVER");
        throw ReportError(
            server.isEmpty()
                ? QStringLiteral("The print system is not running (no CUPS scheduler answers).")
                : QStringLiteral("The print system is not running (no CUPS scheduler answers at %1).").arg(server));
    }
    QString destination = printerName;
    if (destination.isEmpty()) {
        const ToolRun answer = runPrintTool(lpstat, {QStringLiteral("-d")}, timeoutMs);
        if (answer.output.contains(QStringLiteral("no system default destination"))) {
            throw ReportError(QStringLiteral("There is no default printer."));
        }
        static const QRegularExpression defaultLine(QStringLiteral("system default destination: (\\S+)"));
        const QRegularExpressionMatch match = defaultLine.match(answer.output);
        if (answer.exitCode != 0 || !match.hasMatch()) {
            return;
        }
        destination = match.captured(1);
    }
    const ToolRun state = runPrintTool(lpstat, {QStringLiteral("-p"), destination}, timeoutMs);
    if (state.exitCode != 0) {
        if (state.errors.contains(QStringLiteral("Invalid destination name")) ||
            state.errors.contains(QStringLiteral("does not exist"))) {
            throw ReportError(QStringLiteral("There is no printer named \"%1\".").arg(destination));
        }
        return;
    }
    if (state.output.startsWith(QStringLiteral("printer %1 disabled").arg(destination))) {
        throw ReportError(withReason(QStringLiteral("The printer \"%1\" is stopped; nothing was sent to it. "
                                                    "Start it again (cupsenable %1) and print once more.")
                                         .arg(destination),
                                     state.output));
    }
    const ToolRun accepting = runPrintTool(lpstat, {QStringLiteral("-a"), destination}, timeoutMs);
    if (accepting.exitCode == 0 && accepting.output.contains(QStringLiteral("not accepting requests"))) {
        throw ReportError(withReason(QStringLiteral("The printer \"%1\" refuses new jobs; nothing was sent to it. "
                                                    "Let it accept jobs again (cupsaccept %1) and print once more.")
                                         .arg(destination),
                                     accepting.output));
    }
}

// A page cut from a roll asks the printer for paper of its own size, so that it feeds exactly one
// ticket; the longest page of the job when its pages differ. Empty for sheets of a fixed size.
QString rollMedia(const PreparedReport& report)
{
    double width = 0;
    double height = 0;
    for (const PreparedPage& page : report.pages) {
        if (page.roll) {
            width = std::max(width, page.width);
            height = std::max(height, page.height);
        }
    }
    if (width <= 0) {
        return {};
    }
    // Tenths of a millimetre, as CUPS reads sizes ("Custom.80x123.4mm").
    const auto mm = [](double units) {
        return QString::number(std::round(units / kUnitsPerMm * 10) / 10, 'g', QLocale::FloatingPointShortest);
    };
    return QStringLiteral("media=Custom.%1x%2mm").arg(mm(width), mm(height));
}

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
    // The pages go to the print spooler as the same vector PDF that exportPdf writes: one painter
    // path for every output, and no print dialog or widget library needed.
    QString spooler = qEnvironmentVariable("MORVENDA_LP");
    if (spooler.isEmpty()) {
        spooler = QStandardPaths::findExecutable(QStringLiteral("lp"));
    }
    if (spooler.isEmpty() || !QFileInfo(spooler).isExecutable()) {
        throw ReportError(QStringLiteral("No print system is installed: the lp command of CUPS was not found."));
    }
    // The state query belongs to the same print system as the spooler: the lpstat beside it.
    const QString lpstat = QFileInfo(spooler).absolutePath() + QStringLiteral("/lpstat");
    if (QFileInfo(lpstat).isExecutable()) {
        checkDestination(lpstat, options.printerName, options.timeoutMs);
    }

    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/morvenda-print-XXXXXX.pdf"));
    if (!file.open()) {
        throw ReportError(QStringLiteral("Cannot write the pages to print: %1").arg(file.errorString()));
    }
    if (options.dpi > 0) {
        const QByteArray raster = rasterPdfData(report, options.dpi, options.mono, docName);
        if (file.write(raster) != raster.size()) {
            throw ReportError(QStringLiteral("Cannot write the pages to print: %1").arg(file.errorString()));
        }
    } else {
        writePdfTo(report, &file, docName);
    }
    file.close();

    QStringList arguments;
    if (!options.printerName.isEmpty()) {
        arguments << QStringLiteral("-d") << options.printerName;
    }
    if (const QString media = rollMedia(report); !media.isEmpty()) {
        arguments << QStringLiteral("-o") << media;
    }
    arguments << QStringLiteral("-n") << QString::number(std::max(1, options.copies)) << QStringLiteral("-t") << docName
              << QStringLiteral("--") << file.fileName();
    const ToolRun lp = runPrintTool(spooler, arguments, options.timeoutMs);
    if (lp.exitCode != 0) {
        if (options.printerName.isEmpty() &&
            lp.errors.contains(QStringLiteral("no default destination"), Qt::CaseInsensitive)) {
            throw ReportError(QStringLiteral("There is no default printer."));
        }
        if (!options.printerName.isEmpty() &&
            lp.errors.contains(QStringLiteral("not accepting jobs"), Qt::CaseInsensitive)) {
            throw ReportError(QStringLiteral("The printer \"%1\" refuses new jobs; nothing was sent to it.")
                                  .arg(options.printerName));
        }
        throw ReportError(
            QStringLiteral("Printing failed: %1")
                .arg(lp.errors.isEmpty() ? QStringLiteral("the print system refused the job") : lp.errors));
    }
    static const QRegularExpression requestLine(QStringLiteral("request id is (\\S+)"));
    return requestLine.match(lp.output).captured(1);
}

} // namespace report
