/*
 * Encodes text into a QR symbol with libqrencode and measures how many characters a symbol version
 * holds. encode falls back to byte mode when the requested mode cannot carry the text, passes
 * payloadBytes to the library as one segment, and copies the finished matrix into a row-major
 * square of 0/1 modules. capacity searches with fitsVersion, which fixes a version and checks
 * whether the library kept it.
 */
#include "platform/report/layout/qrsymbol.h"

#include <qrencode.h>

#include <algorithm>

namespace report {

namespace {

bool isAlphanumeric(QChar c)
{
    static const QString extra = QStringLiteral(" $%*+-./:");
    const char16_t u = c.unicode();
    // Lowercase letters are outside this set, so "ab" is encoded in byte mode while "AB" is
    // alphanumeric.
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
    return QR_ECLEVEL_M;
}

bool modeHolds(QrSymbol::Mode mode, const QString& text)
{
    switch (mode) {
    case QrSymbol::Mode::Numeric:
        // Empty text passes all_of, so this holds for "" in every mode; encode and modeForText
        // therefore test isEmpty first.
        return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    case QrSymbol::Mode::Alphanumeric:
        return std::all_of(text.begin(), text.end(), isAlphanumeric);
    case QrSymbol::Mode::Byte:
        return true;
    }
    return true;
}

// Whether `count` characters of the mode fit a symbol of the version: the library grows a symbol that
// its data does not fit.
bool fitsVersion(QrSymbol::Level level, QrSymbol::Mode mode, int version, int count)
{
    QRinput* input = QRinput_new2(version, toLibrary(level));
    if (!input) {
        return false;
    }
    // Capacity depends only on the character count within a mode, so any one character of the mode
    // serves as filler.
    const char filler = mode == QrSymbol::Mode::Numeric ? '0' : mode == QrSymbol::Mode::Alphanumeric ? 'A' : 'a';
    const QByteArray data(count, filler);
    const QRencodeMode libraryMode = mode == QrSymbol::Mode::Numeric        ? QR_MODE_NUM
                                     : mode == QrSymbol::Mode::Alphanumeric ? QR_MODE_AN
                                                                            : QR_MODE_8;
    bool fits = false;
    // An append the library refuses, such as a count too large for any symbol, counts as not
    // fitting.
    if (QRinput_append(input, libraryMode, count, reinterpret_cast<const unsigned char*>(data.constData())) == 0) {
        if (QRcode* code = QRcode_encodeInput(input)) {
            fits = code->version == version;
            QRcode_free(code);
        }
    }
    QRinput_free(input);
    return fits;
}

} // namespace

int QrSymbol::capacity(Level level, Mode mode, int version)
{
    version = std::clamp(version, 1, 40);
    // Doubling first keeps the probes near the answer: a probe far beyond it encodes a large symbol.
    int low = 0;
    // Invariant: low fits (0 counts as fitting) and high does not. With a capacity of 41, doubling
    // tests 16, 32 and 64, then halving narrows 32..64 down to 41.
    int high = 16;
    while (fitsVersion(level, mode, version, high)) {
        low = high;
        high *= 2;
    }
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        if (fitsVersion(level, mode, version, middle)) {
            low = middle;
        } else {
            high = middle;
        }
    }
    // Returns 0 when not even one character fits the version.
    return low;
}

QrSymbol::Mode QrSymbol::modeForText(const QString& text)
{
    if (text.isEmpty()) {
        return Mode::Byte;
    }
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
        // Numeric and alphanumeric text is plain ASCII, so the Latin-1 conversion keeps every
        // character.
        return text.toLatin1();
    }
    const bool latin1 = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
    // "é" becomes the single byte 0xE9, while any character at or above U+0100, such as "€", sends
    // the whole text as UTF-8.
    return latin1 ? text.toLatin1() : text.toUtf8();
}

QrSymbol QrSymbol::encode(const QString& text, Level level)
{
    return encode(text, level, modeForText(text));
}

QrSymbol QrSymbol::encode(const QString& text, Level level, Mode mode)
{
    if (text.isEmpty() || !modeHolds(mode, text)) {
        mode = Mode::Byte;
    }
    QrSymbol symbol;
    symbol.m_mode = mode;
    const QByteArray bytes = payloadBytes(text, mode);
    // Empty text reaches here in byte mode with no bytes and returns an invalid symbol of size 0.
    if (bytes.isEmpty()) {
        return symbol;
    }
    // Version 0 lets the library pick the smallest version that holds the data.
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
    if (!code) {
        return symbol;
    }
    symbol.m_size = code->width;
    symbol.m_version = code->version;
    symbol.m_modules.resize(std::size_t(code->width) * std::size_t(code->width));
    for (std::size_t i = 0; i < symbol.m_modules.size(); ++i) {
        // Only the lowest bit of each library byte marks a dark module; the higher bits are
        // discarded.
        symbol.m_modules[i] = code->data[i] & 1;
    }
    QRcode_free(code);
    return symbol;
}

} // namespace report
