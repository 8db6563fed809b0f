/*
 * Reads and checks image bytes within the limits of imagedata.h. decodeImageData reads the size
 * from the image header first and refuses images over kMaxImagePixels before decoding any pixel.
 * Any failure gives a null image with a translated reason. readImageFile checks that the path is a
 * regular file under kMaxImageFileBytes, reads at most one byte past that limit, and decodes the
 * bytes once as a check before returning them. Each failure there throws a ReportError naming the
 * file.
 */
#include "platform/report/model/imagedata.h"

#include "common/textutil.h"

#include "platform/report/model/reporterror.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace report {

QImage decodeImageData(const QByteArray& bytes, QString* fault)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Applies the orientation stored in the file, such as EXIF rotation, so the decoded image
    // comes out upright.
    reader.setAutoTransform(true);
    const auto failed = [fault](const QString& why) {
        if (fault) {
            *fault = why;
        }
        return QImage();
    };
    // The size comes from the header, before any pixel is decoded.
    const QSize size = reader.size();
    if (!size.isValid()) {
        return failed(QCoreApplication::translate("report", "it is not an image in a format this program reads (%1)")
                          .arg(common::isolatedWhenRightToLeft(reader.errorString())));
    }
    // The product is widened to 64 bits. A header claiming 100000 x 100000 pixels (10^10) is then
    // compared against the 40 million limit without int overflow.
    if (qint64(size.width()) * size.height() > kMaxImagePixels) {
        return failed(QCoreApplication::translate("report", "it has %1 x %2 pixels, more than %3 million")
                          .arg(common::isolatedWhenRightToLeft(size.width()))
                          .arg(common::isolatedWhenRightToLeft(size.height()))
                          .arg(common::isolatedWhenRightToLeft(kMaxImagePixels / 1000000)));
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return failed(QCoreApplication::translate("report", "it cannot be decoded (%1)")
                          .arg(common::isolatedWhenRightToLeft(reader.errorString())));
    }
    return image;
}

QByteArray readImageFile(const QString& path)
{
    const auto refuse = [&path](const QString& why) {
        return ReportError(QCoreApplication::translate("report", "The image \"%1\" cannot be used: %2.")
                               .arg(common::isolatedWhenRightToLeft(path), common::isolatedWhenRightToLeft(why)));
    };
    // A device or a pipe would block the read or never end it.
    const QFileInfo info(path);
    if (!info.isFile()) {
        throw refuse(info.exists() ? QCoreApplication::translate("report", "it is not a file")
                                   : QCoreApplication::translate("report", "it does not exist"));
    }
    // This check refuses a large file without reading it. The file can still change before the
    // read, so the size is checked again below.
    if (info.size() > kMaxImageFileBytes) {
        throw refuse(QCoreApplication::translate("report", "it is larger than %1 MiB")
                         .arg(common::isolatedWhenRightToLeft(kMaxImageFileBytes / (1024 * 1024))));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw refuse(file.errorString());
    }
    // Reading one byte past the limit tells a file that grew beyond it apart from one exactly at
    // the limit.
    const QByteArray bytes = file.read(kMaxImageFileBytes + 1);
    if (bytes.size() > kMaxImageFileBytes) {
        throw refuse(QCoreApplication::translate("report", "it is larger than %1 MiB")
                         .arg(common::isolatedWhenRightToLeft(kMaxImageFileBytes / (1024 * 1024))));
    }
    QString fault;
    // The bytes are decoded only to check them. The decoded image is dropped, the raw bytes are
    // returned, and the decoder's reason becomes the error message.
    if (decodeImageData(bytes, &fault).isNull()) {
        throw refuse(fault);
    }
    return bytes;
}

} // namespace report
