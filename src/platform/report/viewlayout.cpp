/*
 * Converts a view's settings into what drawing needs: its frame as a FrameStyle, and for a QR
 * object the symbol's error level and mode, the encoded symbol and the area it covers. encodeQr
 * combines qrLevel and qrMode, so an Auto mode is resolved from the very text being encoded.
 */
#include "platform/report/viewlayout.h"

namespace report {

FrameStyle frameStyleOf(const View& view)
{
    FrameStyle frame;
    frame.lines = view.frameLines();
    frame.width = view.frameWidth();
    frame.color = view.frameColor();
    frame.fill = view.fillColor();
    return frame;
}

QrSymbol::Level qrLevel(QrView::ErrorLevel level)
{
    switch (level) {
    case QrView::ErrorLevel::L:
        return QrSymbol::Level::L;
    case QrView::ErrorLevel::M:
        return QrSymbol::Level::M;
    case QrView::ErrorLevel::Q:
        return QrSymbol::Level::Q;
    case QrView::ErrorLevel::H:
        return QrSymbol::Level::H;
    }
    // Reached only for a value outside the four named levels, which then encodes at level M.
    return QrSymbol::Level::M;
}

QrSymbol::Mode qrMode(const QrView& qr, const QString& text)
{
    switch (qr.mode()) {
    case QrView::Mode::Numeric:
        return QrSymbol::Mode::Numeric;
    case QrView::Mode::Alphanumeric:
        return QrSymbol::Mode::Alphanumeric;
    case QrView::Mode::Byte:
        return QrSymbol::Mode::Byte;
    case QrView::Mode::Auto:
        // Auto leaves the switch so that the mode is picked from the text itself.
        break;
    }
    return QrSymbol::modeForText(text);
}

QrSymbol encodeQr(const QrView& qr, const QString& text)
{
    return QrSymbol::encode(text, qrLevel(qr.errorLevel()), qrMode(qr, text));
}

QSizeF qrExtent(const QrView& qr, const QrSymbol& symbol, double moduleSize)
{
    // Example: a 21-module symbol with a quiet zone of 4 modules at 0.5 units per module is (21 +
    // 2·4) · 0.5 = 14.5 units a side.
    const double side = (symbol.size() + 2 * qr.quietZone()) * moduleSize;
    const double text = qr.showText() ? kQrTextHeight : 0;
    const bool turned = qr.rotation() == 90 || qr.rotation() == 270;
    // Turned a quarter, the text line lies beside the symbol, so it adds to the width instead of
    // the height.
    return turned ? QSizeF(side + text, side) : QSizeF(side, side + text);
}

} // namespace report
