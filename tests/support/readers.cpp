/*
 * Reads back what a test produced: QR codes from images through ZXing, and the text and page size
 * of PDF files through the pdftotext and pdfinfo programs. Each reader returns an empty or zero
 * result when nothing could be read, not an error.
 */
#include "support/readers.h"

#include <ZXing/ReadBarcode.h>

#include <QPainter>
#include <QPolygonF>
#include <QProcess>
#include <QRegularExpression>

namespace testsupport {

DecodedQr decodeQr(const QImage& source)
{
    // A 16-pixel white margin on every side gives the reader a quiet zone even for a symbol
    // cropped to its edges. Grayscale8 matches the Lum image view below.
    QImage image(source.width() + 32, source.height() + 32, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.drawImage(16, 16, source);
    }
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                                int(image.bytesPerLine()));
    ZXing::Result result = ZXing::ReadBarcode(view, hints);
    int scale = 1;
    // The second try applies only to images narrower than 1000 pixels; scale records which image
    // the corners below come from.
    if (!result.isValid() && source.width() < 1000) {
        // Dense symbols of two-pixel modules defeat the reader's sampling; the same pixels, each
        // drawn twice as large, hold exactly the same symbol.
        const QImage larger = image.scaled(image.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const ZXing::ImageView largerView(larger.constBits(), larger.width(), larger.height(), ZXing::ImageFormat::Lum,
                                          int(larger.bytesPerLine()));
        result = ZXing::ReadBarcode(largerView, hints);
        scale = 2;
    }
    DecodedQr decoded;
    decoded.valid = result.isValid();
    const auto& bytes = result.bytes();
    decoded.bytes = QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    decoded.level = QString::fromStdString(result.ecLevel());
    if (decoded.valid) {
        QPolygonF corners;
        // Corners are found in the padded and possibly doubled image. Dividing by scale and
        // subtracting 16 maps them back to source pixels, so a corner at (100, 80) in the doubled
        // image is (34, 24) in the source.
        for (const ZXing::PointI& corner : result.position()) {
            corners << QPointF(double(corner.x) / scale - 16, double(corner.y) / scale - 16);
        }
        decoded.box = corners.boundingRect();
    }
    return decoded;
}

QString pdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    // Only what the tool prints within a minute is read; a missing or failed tool gives empty
    // text.
    process.waitForFinished(60000);
    // NFKC folds compatibility characters such as ligatures into plain letters. The pattern
    // removes Unicode direction marks, embeddings and isolates, so tests can compare the result
    // with plain strings.
    const QString text = QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    static const QRegularExpression marks(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    return QString(text).remove(marks);
}

PdfPages pdfPages(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {QStringLiteral("-box"), path});
    process.waitForFinished(60000);
    const QString info = QString::fromUtf8(process.readAllStandardOutput());
    PdfPages read;
    // A missing line leaves the capture empty, which converts to 0. Only a MediaBox that starts at
    // 0.00 0.00 is matched, and the first such box gives width and height.
    read.pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
    const auto box =
        QRegularExpression(QStringLiteral("MediaBox:\\s+0.00\\s+0.00\\s+([\\d.]+)\\s+([\\d.]+)")).match(info);
    read.width = box.captured(1).toDouble();
    read.height = box.captured(2).toDouble();
    return read;
}

} // namespace testsupport
