#pragma once
// Reading printed results back as a person's tools would: the QR symbol of a rendered page, the
// text of a PDF.

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>

namespace testsupport {

struct DecodedQr {
    bool valid = false;
    QByteArray bytes; // the symbol's data bytes, as encoded
    QString level;    // error correction level, "L" to "H"
    // Where the symbol lies on the image: the box around its four corners, in the image's pixels.
    QRectF box;
};

// The first QR symbol on the image. The image is put on a white background first, as a scanned
// sheet lies on a light surface.
DecodedQr decodeQr(const QImage& image);

// The text of a PDF as pdftotext reads it, with Arabic presentation forms folded back to letters
// and the direction marks the reader adds removed.
QString pdfText(const QString& path);

// A PDF's page count and its first page's size in points, as pdfinfo reads them (0 where it reads
// none).
struct PdfPages {
    int pages = 0;
    double width = 0;
    double height = 0;
};
PdfPages pdfPages(const QString& path);

} // namespace testsupport
