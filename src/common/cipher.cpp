/*
 * Encrypts and decrypts texts with libsodium's secretbox, keyed by a hash of the installation's
 * pass phrase. EncryptText writes a fresh random nonce followed by the sealed message and
 * Base64-encodes the whole; decryptWith splits the same layout apart again. Decryption returns the
 * empty text on any failure instead of throwing, and DecryptStoredText retries with the built-in
 * default phrase. Each derived key is wiped right after its use.
 */
#include "common/cipher.h"

#include "common/error.h"
#include "common/installation.h"

#include <sodium.h>

#include <array>

namespace common {

namespace {

// keyFromPassphrase uses this phrase whenever the phrase it is given is empty.
const QString kDefaultPassphrase = QStringLiteral("Dalvoren/Kestrova text cipher 4837");

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

void initialiseSodium()
{
    if (sodium_init() < 0) {
        throw Error(QStringLiteral("The cryptography library could not be initialised."));
    }
}

// Hashes the phrase's UTF-8 bytes with crypto_generichash, without a hash key, to exactly the
// secretbox key length. The same phrase always gives the same key, which is what lets a later run
// decrypt.
Key keyFromPassphrase(QString phrase)
{
    initialiseSodium();
    if (phrase.isEmpty()) {
        phrase = kDefaultPassphrase;
    }
    const QByteArray bytes = phrase.toUtf8();
    Key key{};
    crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                       static_cast<unsigned long long>(bytes.size()), nullptr, 0);
    return key;
}

QString decryptWith(const QString& cipher, const QString& passphrase)
{
    if (cipher.isEmpty()) {
        return {};
    }
    try {
        // With AbortOnBase64DecodingErrors, any invalid Base64 character makes the result false.
        const auto result = QByteArray::fromBase64Encoding(cipher.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        const QByteArray* decoded = &result.decoded;
        // A box needs at least the nonce and the MAC, 24 + 16 = 40 bytes; an encrypted empty
        // message is exactly that size.
        if (!result || cipher.contains(QChar(0x20)) ||
            decoded->size() < static_cast<qsizetype>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) {
            return {};
        }
        Key key = keyFromPassphrase(passphrase);
        const auto* nonce = reinterpret_cast<const unsigned char*>(decoded->constData());
        // For a 43-byte decoding, the box is 19 bytes and the plaintext 3 bytes.
        const qsizetype boxSize = decoded->size() - static_cast<qsizetype>(crypto_secretbox_NONCEBYTES);
        QByteArray plain(boxSize - static_cast<qsizetype>(crypto_secretbox_MACBYTES), Qt::Uninitialized);
        const int rc = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                                  nonce + crypto_secretbox_NONCEBYTES,
                                                  static_cast<unsigned long long>(boxSize), nonce, key.data());
        sodium_memzero(key.data(), key.size());
        if (rc != 0) {
            return {};
        }
        return QString::fromUtf8(plain);
    } catch (const Error&) {
        return {};
    }
}

} // namespace

QString EncryptText(const QString& plain)
{
    if (plain.isEmpty()) {
        return {};
    }
    Key key = keyFromPassphrase(installationSettings().cipherPassphrase);
    const QByteArray message = plain.toUtf8();
    QByteArray out(static_cast<qsizetype>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + message.size(),
                   Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    // A new random nonce on every call makes the same text encrypt differently each time; the
    // nonce travels in front of the box.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          static_cast<unsigned long long>(message.size()), nonce, key.data());
    sodium_memzero(key.data(), key.size());
    // The layout is nonce, MAC, then ciphertext, so a 3-byte text gives 43 bytes and 60 Base64
    // characters.
    return QString::fromLatin1(out.toBase64());
}


QString DecryptText(const QString& cipher)
{
    return decryptWith(cipher, installationSettings().cipherPassphrase);
}

QString DecryptStoredText(const QString& cipher)
{
    const QString plain = DecryptText(cipher);
    // No second try is needed when decryption succeeded or when the installation has no phrase of
    // its own, since the empty phrase would derive the same key again.
    if (!plain.isEmpty() || installationSettings().cipherPassphrase.isEmpty()) {
        return plain;
    }
    return decryptWith(cipher, QString());
}

QString NewCipherPassphrase()
{
    initialiseSodium();
    QByteArray bytes(32, Qt::Uninitialized);
    // 32 random bytes give 44 Base64 characters, ending in one '='.
    randombytes_buf(bytes.data(), static_cast<size_t>(bytes.size()));
    const QString phrase = QString::fromLatin1(bytes.toBase64());
    sodium_memzero(bytes.data(), static_cast<size_t>(bytes.size()));
    return phrase;
}

} // namespace common
