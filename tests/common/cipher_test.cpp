// The text cipher for stored texts.

#include "common/cipher.h"
#include "common/installation.h"

#include <gtest/gtest.h>

using namespace common;

TEST(CipherTest, RoundTripOfTexts)
{
    struct Case {
        const char* name;
        QString plain;
    };
    const Case cases[] = {
        {"Latin word", QStringLiteral("masterkey")},
        {"Arabic with digits", QStringLiteral("كلمة السر 123")},
        {"one character", QStringLiteral("x")},
        {"300 characters", QString(300, QLatin1Char('p'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString& plain = c.plain;
        // Every case is checked three ways: the cipher text differs from the plain text, it does
        // not contain the plain text, and it decrypts back to the same text.
        const QString cipher = EncryptText(plain);
        EXPECT_NE(cipher, plain);
        // The containment check is skipped for texts of four characters or fewer, such as the
        // one-character case, because so short a run could appear in the encoded output by chance.
        if (plain.size() > 4) {
            EXPECT_FALSE(cipher.contains(plain));
        }
        EXPECT_EQ(DecryptText(cipher), plain);
    }
}

TEST(CipherTest, EmptyInEmptyOut)
{
    // A null QString maps to the empty text in both directions, rather than to the cipher of
    // nothing.
    EXPECT_TRUE(EncryptText(QString()).isEmpty());
    EXPECT_TRUE(DecryptText(QString()).isEmpty());
}

TEST(CipherTest, SameTextEncryptsDifferentlyEachTime)
{
    // Two encryptions of the same text differ, so each call carries its own randomness; tests may
    // compare only decryptions, never cipher texts.
    EXPECT_NE(EncryptText(QStringLiteral("secret")), EncryptText(QStringLiteral("secret")));
}

TEST(CipherTest, TextsThatDoNotDecryptGiveTheEmptyText)
{
    QString tampered = EncryptText(QStringLiteral("secret"));
    // The middle character becomes 'B', or 'A' if it already was 'B' or anything else, so the text
    // stays decodable base64 but its content has changed.
    tampered[tampered.size() / 2] =
        tampered[tampered.size() / 2] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    struct Case {
        const char* name;
        QString text;
    };
    const Case cases[] = {
        {"not base64", QStringLiteral("not base64 at all!")},
        {"shorter than a nonce", QStringLiteral("AAAA")},
        {"one character changed", tampered},
        {"base64 of random bytes", QStringLiteral("3vQB7B6MrGQZaxCuFTmDKQ==")},
    };
    // Each kind of bad input gives the empty text: bad encoding, too short, one character altered,
    // or bytes that decode but were never made by EncryptText. A failed decryption therefore looks
    // the same as an encrypted empty text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(DecryptText(c.text).isEmpty()) << c.text.toStdString();
    }
}

TEST(CipherTest, KeyComesFromTheInstallationSetting)
{
    const QString cipher = EncryptText(QStringLiteral("secret"));
    // The key follows installationSettings().cipherPassphrase at the time of each call: texts made
    // before the change no longer decrypt, and texts made after it do.
    installationSettings().cipherPassphrase = QStringLiteral("another pass phrase");
    EXPECT_TRUE(DecryptText(cipher).isEmpty());
    const QString other = EncryptText(QStringLiteral("secret"));
    EXPECT_EQ(DecryptText(other), QStringLiteral("secret"));
    // Clearing the pass phrase brings back the default key, so the first text reads again. It also
    // restores the shared global state that later tests expect.
    installationSettings().cipherPassphrase.clear();
    EXPECT_EQ(DecryptText(cipher), QStringLiteral("secret"));
}

// Texts kept in the database (users' roles) were encrypted under the fixed default before the
// installation had a pass phrase of its own: they still read afterwards, and new texts use the key.
TEST(CipherTest, StoredTextsFromBeforeTheInstallationsKeyStillRead)
{
    // The pass phrase starts cleared, so underDefault is encrypted under the default key.
    installationSettings().cipherPassphrase.clear();
    const QString underDefault = EncryptText(QStringLiteral("مدير;مشغل"));
    installationSettings().cipherPassphrase = NewCipherPassphrase();
    const QString underKey = EncryptText(QStringLiteral("مشغل"));
    // DecryptText tries only the current key, while DecryptStoredText also falls back to the
    // default key. Roles stored before a pass phrase existed therefore still read.
    EXPECT_TRUE(DecryptText(underDefault).isEmpty());
    EXPECT_EQ(DecryptStoredText(underDefault), QStringLiteral("مدير;مشغل"));
    EXPECT_EQ(DecryptStoredText(underKey), QStringLiteral("مشغل"));
    EXPECT_TRUE(DecryptStoredText(QStringLiteral("not a cipher text")).isEmpty());
    // A text under some other installation's key opens with neither.
    const QString foreign = [] {
        installationSettings().cipherPassphrase = NewCipherPassphrase();
        return EncryptText(QStringLiteral("x"));
    }();
    installationSettings().cipherPassphrase = NewCipherPassphrase();
    EXPECT_TRUE(DecryptStoredText(foreign).isEmpty());
    // installationSettings() is process-wide, so the pass phrase is cleared again for the tests
    // that follow.
    installationSettings().cipherPassphrase.clear();
}

TEST(CipherTest, NewPassphrasesAreRandom32ByteTexts)
{
    const QString a = NewCipherPassphrase();
    const QString b = NewCipherPassphrase();
    EXPECT_NE(a, b);
    // Each pass phrase is the base64 text of 32 bytes. Two calls giving different texts shows it
    // is not derived from anything fixed.
    EXPECT_EQ(QByteArray::fromBase64(a.toLatin1()).size(), 32);
}
