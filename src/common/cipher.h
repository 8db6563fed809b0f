#pragma once
// The text cipher for stored texts: authenticated encryption (XSalsa20-Poly1305) with a key
// derived from the installation's pass phrase setting, carried as Base64 text.

#include <QString>

namespace common {

// The empty text gives the empty text. Throws common::Error when encryption is impossible.
QString EncryptText(const QString& plain);
// The empty text, and any text that does not decrypt with this installation's key, give the empty text.
QString DecryptText(const QString& cipher);
// DecryptText for texts kept in the database, which outlive a change of the installation's key:
// a text that does not decrypt with the key is tried with the fixed default pass phrase, the key
// under which every text was encrypted before the installation had a pass phrase of its own.
QString DecryptStoredText(const QString& cipher);

// A new random pass phrase for an installation (32 bytes from the system's random source, Base64).
QString NewCipherPassphrase();

} // namespace common
