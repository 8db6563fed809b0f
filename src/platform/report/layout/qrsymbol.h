#pragma once
// A QR Code symbol as a square of dark and light modules, encoded with libqrencode as one data
// segment without ECI: numeric when the text is all digits, alphanumeric when it is all in the QR
// alphanumeric set, else 8-bit bytes, which are ISO-8859-1 when every character is below U+0100 and
// UTF-8 (no byte-order mark) otherwise.

#include <QByteArray>
#include <QString>

#include <vector>

namespace report {

class QrSymbol {
public:
    enum class Level { L, M, Q, H };
    enum class Mode { Numeric, Alphanumeric, Byte };

    // An invalid symbol (size 0) when the text does not fit the largest symbol at that level; a
    // forced mode that cannot hold the text is replaced by byte mode.
    static QrSymbol encode(const QString& text, Level level);
    static QrSymbol encode(const QString& text, Level level, Mode mode);

    // The mode the text is encoded in when the choice is automatic.
    static Mode modeForText(const QString& text);
    // The bytes that go into the symbol for the text in that mode.
    static QByteArray payloadBytes(const QString& text, Mode mode);

    // Characters of that mode (bytes in byte mode) that a symbol of the version holds at the level;
    // version 40 is the largest symbol.
    static int capacity(Level level, Mode mode, int version);

    bool isValid() const { return m_size > 0; }
    // Modules per side, without quiet zone.
    int size() const { return m_size; }
    int version() const { return m_version; }
    Mode mode() const { return m_mode; }
    bool isDark(int x, int y) const { return m_modules[std::size_t(y) * std::size_t(m_size) + std::size_t(x)] != 0; }

private:
    int m_size = 0;
    int m_version = 0;
    Mode m_mode = Mode::Byte;
    std::vector<unsigned char> m_modules;
};

} // namespace report
