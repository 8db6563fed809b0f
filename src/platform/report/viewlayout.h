#pragma once
// How views turn into drawing: the frame style of a view and the size and encoding of a QR
// symbol. Preparation and the design canvas share these, so a template looks the same in both.

#include "platform/report/preparedreport.h"
#include "platform/report/qrview.h"

#include <QSizeF>

namespace report {

// Height of the human-readable line under a QR symbol, in 1/96 inch.
inline constexpr double kQrTextHeight = 16;

FrameStyle frameStyleOf(const View& view);

QrSymbol::Level qrLevel(QrView::ErrorLevel level);
// The object's mode, or the one the text needs when the object leaves it automatic.
QrSymbol::Mode qrMode(const QrView& qr, const QString& text);
// The symbol of a text as the object encodes it.
QrSymbol encodeQr(const QrView& qr, const QString& text);
// The area a symbol takes with the given module size: the modules with their quiet zone, the text
// line when it is shown, turned with the object.
QSizeF qrExtent(const QrView& qr, const QrSymbol& symbol, double moduleSize);

} // namespace report
