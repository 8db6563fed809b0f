#pragma once
// The text cipher for stored texts: authenticated encryption (XSalsa20-Poly1305) with a key
// derived from the installation's pass phrase setting, carried as Base64 text.

#include <QString>

namespace common {

// The empty text gives the empty text. Throws common::Error when encryption is impossible.
QString EncryptText(const QString& plain);
// The empty text, and any text that does not decrypt with this installation's key, give the empty text.
QString DecryptText(const QString& cipher);

} // namespace common
