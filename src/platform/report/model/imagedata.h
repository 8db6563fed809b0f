#pragma once
// Images kept as the bytes of an image file (embedded in a template, or held in a blob field),
// read within limits, so that a hostile file cannot exhaust memory.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace report {

// The largest image file a template takes in: its bytes go into the template as Base64, which
// must stay well inside the template's own limit.
inline constexpr qint64 kMaxImageFileBytes = 8 * 1024 * 1024;
// The most pixels an image of a template may have once decoded.
inline constexpr int kMaxImagePixels = 40 * 1000 * 1000;

// The image, or a null image (with the reason in fault) when it cannot be decoded or has more
// pixels than a template's image may have.
QImage decodeImageData(const QByteArray& bytes, QString* fault = nullptr);

// The bytes of an image file chosen to be embedded; throws ReportError naming the file and the
// reason when it is no regular file, is too large, or holds no image that can be decoded.
QByteArray readImageFile(const QString& path);

} // namespace report
