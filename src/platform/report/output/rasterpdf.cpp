/*
 * Builds a PDF by hand in which every page is one 1-bit image. monoPicturesPdf appends numbered
 * objects to a single byte array and records where each one starts. rows turns each page picture
 * into byte-aligned DeviceGray rows, which pdfDeflated compresses. The catalogue, page tree and
 * per-page objects are numbered in a fixed pattern, so a reference can be written before the
 * object it names. The information dictionary, cross-reference table and trailer close the file.
 */
#include "platform/report/output/rasterpdf.h"

#include "platform/report/output/pdftextlayer.h"

namespace report {

namespace {

QByteArray number(double value)
{
    // Fixed notation with four decimals, so a size never comes out in exponent form, which PDF
    // numbers cannot hold.
    return QByteArray::number(value, 'f', 4);
}

// A text string of the document information.
QByteArray pdfText(const QString& text)
{
    return '<' + pdfHexText(text) + '>';
}

// The image's rows packed to whole bytes (PDF rows start on a byte; Qt's start on 32 bits), with 1
// for white as DeviceGray reads them.
QByteArray rows(const QImage& page)
{
    QImage mono = page.format() == QImage::Format_Mono
                      ? page
                      : page.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
    // Which palette entry is light decides whether the bits are flipped. DeviceGray reads a 1 bit
    // as white, so when index 0 is the light colour every copied byte is inverted.
    const bool zeroIsWhite = qGray(mono.color(0)) >= 128;
    // Example: a 100-pixel row needs 13 bytes, while Qt pads that scanline to 16. Only the first
    // 13 bytes of each scanline are taken.
    const int rowBytes = (mono.width() + 7) / 8;
    QByteArray data;
    data.reserve(rowBytes * mono.height());
    for (int y = 0; y < mono.height(); ++y) {
        const auto* line = reinterpret_cast<const char*>(mono.constScanLine(y));
        if (zeroIsWhite) {
            for (int x = 0; x < rowBytes; ++x) {
                data += char(~line[x]);
            }
        } else {
            data.append(line, rowBytes);
        }
    }
    return data;
}

} // namespace

QByteArray monoPicturesPdf(const QList<QImage>& pages, double dpi, const QString& title)
{
    QByteArray pdf("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    QList<qsizetype> offsets;
    // Each call takes the next object number, which is the count of offsets after appending, and
    // records where the object begins for the cross-reference table.
    const auto object = [&](const QByteArray& body) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    // Objects 1 and 2 are the catalogue and the page tree; each page takes three after them.
    const int count = int(pages.size());
    QByteArray kids;
    for (int i = 0; i < count; ++i) {
        // Page i is object 3 + 3i, its content stream 4 + 3i and its image 5 + 3i. With two pages
        // that gives 3 to 8, and the information dictionary becomes 9.
        kids += QByteArray::number(3 + 3 * i) + " 0 R ";
    }
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(count) + " >>");
    for (int i = 0; i < count; ++i) {
        const QImage& page = pages[i];
        // A pixel is 72/dpi points, so 2400 pixels at 300 dpi make a 576-point (8-inch) side.
        const double width = page.width() * 72.0 / dpi;
        const double height = page.height() * 72.0 / dpi;
        const int first = 3 + 3 * i;
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(width) + ' ' + number(height) +
               "] /Resources << /XObject << /Im0 " + QByteArray::number(first + 2) +
               " 0 R >> >> /Contents " + QByteArray::number(first + 1) + " 0 R >>");
        // Scales the image's unit square to the whole media box before drawing it.
        const QByteArray content = "q " + number(width) + " 0 0 " + number(height) + " 0 0 cm /Im0 Do Q";
        object("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream");
        const QByteArray packed = pdfDeflated(rows(page));
        object("<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(page.width()) + " /Height " +
               QByteArray::number(page.height()) +
               " /ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /FlateDecode /Length " +
               QByteArray::number(packed.size()) + " >>\nstream\n" + packed + "\nendstream");
    }
    object("<< /Title " + pdfText(title) + " /Creator " + pdfText(QStringLiteral("Morvenda")) + " >>");
    const qsizetype xref = pdf.size();
    // Entry 0 is the head of the free list. Every entry is exactly 20 bytes with a ten-digit
    // offset, as the table format requires.
    pdf += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets) {
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    // The information dictionary was the last object written, so its number equals the offset
    // count; /Size also counts entry 0.
    pdf += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R /Info " +
           QByteArray::number(offsets.size()) + " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace report
