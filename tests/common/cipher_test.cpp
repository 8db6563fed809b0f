// The text cipher for stored texts.

#include "common/cipher.h"
#include "common/installation.h"

#include <gtest/gtest.h>

using namespace common;

TEST(CipherTest, RoundTripOfTexts)
{
    const QString texts[] = {QStringLiteral("masterkey"), QStringLiteral("كلمة السر 123"), QStringLiteral("x"),
                             QString(300, QLatin1Char('p'))};
    for (const QString& plain : texts) {
        const QString cipher = EncryptText(plain);
        EXPECT_NE(cipher, plain);
        if (plain.size() > 4) {
            EXPECT_FALSE(cipher.contains(plain));
        }
        EXPECT_EQ(DecryptText(cipher), plain);
    }
}

TEST(CipherTest, EmptyInEmptyOut)
{
    EXPECT_TRUE(EncryptText(QString()).isEmpty());
    EXPECT_TRUE(DecryptText(QString()).isEmpty());
}

TEST(CipherTest, SameTextEncryptsDifferentlyEachTime)
{
    EXPECT_NE(EncryptText(QStringLiteral("secret")), EncryptText(QStringLiteral("secret")));
}

TEST(CipherTest, TextsThatDoNotDecryptGiveTheEmptyText)
{
    QString tampered = EncryptText(QStringLiteral("secret"));
    tampered[tampered.size() / 2] =
        tampered[tampered.size() / 2] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    const QString cases[] = {QStringLiteral("not base64 at all!"), QStringLiteral("AAAA"), tampered,
                             QStringLiteral("3vQB7B6MrGQZaxCuFTmDKQ==")};
    for (const QString& c : cases) {
        EXPECT_TRUE(DecryptText(c).isEmpty()) << c.toStdString();
    }
}

TEST(CipherTest, KeyComesFromTheInstallationSetting)
{
    const QString cipher = EncryptText(QStringLiteral("secret"));
    installationSettings().cipherPassphrase = QStringLiteral("another pass phrase");
    EXPECT_TRUE(DecryptText(cipher).isEmpty());
    const QString other = EncryptText(QStringLiteral("secret"));
    EXPECT_EQ(DecryptText(other), QStringLiteral("secret"));
    installationSettings().cipherPassphrase.clear();
    EXPECT_EQ(DecryptText(cipher), QStringLiteral("secret"));
}
