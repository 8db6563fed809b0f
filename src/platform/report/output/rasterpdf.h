#pragma once
// A PDF made of 1-bit page pictures, for printers that print dots: each page one DeviceGray image of
// one bit a pixel (Flate), sized so that a pixel is a printer dot. Qt's PDF writer stores every
// picture in full colour, which a raster queue would have to turn back into dots.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace report {

// Pages in order; each image is Format_Mono (or converted to it) and its size in points is its
// pixels at `dpi`.
QByteArray monoPicturesPdf(const QList<QImage>& pages, double dpi, const QString& title);

} // namespace report
