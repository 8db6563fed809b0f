/*
 * Turns text into a QR symbol's module grid through libqrencode. modeForText picks the most
 * compact mode the text fits, payloadBytes gives the bytes for that mode, and encode hands them to
 * the library and copies the grid it returns. A mode the text does not fit, or empty text, falls
 * back to Byte. When the library fails, the symbol comes back with only its mode set.
 */
#include "platform/report/qrsymbol.h"

#include <qrencode.h>

#include <algorithm>

namespace report {

namespace {

// The QR alphanumeric set is digits, capital letters and nine signs. A single lower-case letter
// sends a text to Byte mode.
bool isAlphanumeric(QChar c)
{
    static const QString extra = QStringLiteral(" $%*+-./:");
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || extra.contains(c);
}

QRecLevel toLibrary(QrSymbol::Level level)
{
    switch (level) {
    case QrSymbol::Level::L:
        return QR_ECLEVEL_L;
    case QrSymbol::Level::M:
        return QR_ECLEVEL_M;
    case QrSymbol::Level::Q:
        return QR_ECLEVEL_Q;
    case QrSymbol::Level::H:
        return QR_ECLEVEL_H;
    }
    // Reached only with a value outside the four listed levels.
    return QR_ECLEVEL_M;
}

bool modeHolds(QrSymbol::Mode mode, const QString& text)
{
    switch (mode) {
    case QrSymbol::Mode::Numeric:
        return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    case QrSymbol::Mode::Alphanumeric:
        return std::all_of(text.begin(), text.end(), isAlphanumeric);
    case QrSymbol::Mode::Byte:
        return true;
    }
    return true;
}

} // namespace

QrSymbol::Mode QrSymbol::modeForText(const QString& text)
{
    // Empty text is checked first, because all_of on it would call it numeric.
    if (text.isEmpty()) {
        return Mode::Byte;
    }
    // Numeric is tried first as the densest mode, then alphanumeric. For example, "0123" is
    // Numeric, "AB-12" Alphanumeric and "ab" Byte.
    if (modeHolds(Mode::Numeric, text)) {
        return Mode::Numeric;
    }
    if (modeHolds(Mode::Alphanumeric, text)) {
        return Mode::Alphanumeric;
    }
    return Mode::Byte;
}

QByteArray QrSymbol::payloadBytes(const QString& text, Mode mode)
{
    if (mode != Mode::Byte) {
        // Texts in Numeric and Alphanumeric mode hold only ASCII by now, so Latin-1 gives one byte
        // per character.
        return text.toLatin1();
    }
    const bool latin1 = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
    // Byte mode uses Latin-1 when every character fits in it and UTF-8 otherwise, so "é" becomes
    // one byte and "€" three.
    return latin1 ? text.toLatin1() : text.toUtf8();
}

QrSymbol QrSymbol::encode(const QString& text, Level level)
{
    return encode(text, level, modeForText(text));
}

QrSymbol QrSymbol::encode(const QString& text, Level level, Mode mode)
{
    // An explicit mode the text cannot hold is replaced by Byte rather than failing, and the
    // symbol reports the mode actually used.
    if (text.isEmpty() || !modeHolds(mode, text)) {
        mode = Mode::Byte;
    }
    QrSymbol symbol;
    symbol.m_mode = mode;
    const QByteArray bytes = payloadBytes(text, mode);
    if (bytes.isEmpty()) {
        return symbol;
    }
    // Version 0 lets the library choose the smallest version that holds the data at this error
    // level.
    QRinput* input = QRinput_new2(0, toLibrary(level));
    if (!input) {
        return symbol;
    }
    const QRencodeMode libraryMode = mode == Mode::Numeric        ? QR_MODE_NUM
                                     : mode == Mode::Alphanumeric ? QR_MODE_AN
                                                                  : QR_MODE_8;
    QRcode* code = nullptr;
    if (QRinput_append(input, libraryMode, int(bytes.size()),
                       reinterpret_cast<const unsigned char*>(bytes.constData())) == 0) {
        code = QRcode_encodeInput(input);
    }
    QRinput_free(input);
    // A failed append or encode both end here, after the input has been freed.
    if (!code) {
        return symbol;
    }
    symbol.m_size = code->width;
    symbol.m_version = code->version;
    symbol.m_modules.resize(std::size_t(code->width) * std::size_t(code->width));
    for (std::size_t i = 0; i < symbol.m_modules.size(); ++i) {
        // The library sets other flag bits in each byte; bit 0 alone says whether the module is
        // dark. The grid is row-major, width by width.
        symbol.m_modules[i] = code->data[i] & 1;
    }
    QRcode_free(code);
    return symbol;
}

} // namespace report
