#include "capture/private_text.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

const QString prefixedToken = QStringLiteral("ghp_0123456789ab"); // 16 characters

TEST(LooksPrivateTest, findsKeysTokensAndPasswordsInTexts)
{
    const QString accent = QStringLiteral("e\u0301"); // one character, two code units
    const struct {
        QString text;
        bool isPrivate;
    } cases[] = {
        {QString(), false},
        {QStringLiteral(" \n\t "), false},
        {QStringLiteral("Lunch at noon? Bring the slides."), false},
        {QStringLiteral("-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA"), true},
        // A known prefix needs 16 characters, counted as the user sees them.
        {prefixedToken, true},
        {prefixedToken.chopped(1), false},
        {QStringLiteral("ghp_") + accent.repeated(12), true},
        {QStringLiteral("ghp_") + accent.repeated(11), false},
        // Without a prefix: 24 characters of upper and lower case and digits, 12 of them distinct.
        {QStringLiteral("Ab1Cd2Ef3Gh4Ab1Cd2Ef3Gh4"), true},
        {QStringLiteral("Ab1Cd2Ef3GhAAb1Cd2Ef3GhA"), false}, // 11 distinct
        {QStringLiteral("Ab1Cd2Ef3Gh4/b1Cd2Ef3Gh4"), false}, // a slash
        {QStringLiteral("AbxCdyEfzGhwAbxCdyEfzGhw"), false}, // no digit
        {QStringLiteral("ab1cd2ef3gh4ab1cd2ef3gh4"), false}, // no upper case
        {QStringLiteral("Ab1Cd2Ef3Gh4Ab1Cd2Ef3Gh"), false}, // 23 characters
        // Addresses with a password, though "://" rules out tokens.
        {QStringLiteral("postgres://admin:s3cret@db.example.com:5432/app"), true},
        {QStringLiteral("postgres://admin@db.example.com:5432/app"), false},
        {QStringLiteral("https://example.com/Ab1Cd2Ef3Gh4Ab1Cd2Ef3Gh4"), false},
        // The value of a name=value line, quoted or not; a line with a space is tested whole.
        {QStringLiteral("api_key=ghp_0123456789abcdef"), true},
        {QStringLiteral("api_key=\"ghp_0123456789abcdef\""), true},
        {QStringLiteral("api_key='ghp_0123456789abcdef'"), true},
        {QStringLiteral("export api_key=ghp_0123456789abcdef"), false},
        // Every line counts, each trimmed.
        {QStringLiteral("Here it is:\r\n\r\n   ghp_0123456789abcdef\t\nthanks"), true},
        {QStringLiteral("token: ghp_0123456789abcdef"), false},
    };
    for (const auto& example : cases)
        EXPECT_EQ(looksPrivate(example.text), example.isPrivate) << example.text.toStdString();
}

TEST(LooksPrivateTest, longTextsAreSearchedLineByLineAndHugeOnesCountAsPrivate)
{
    // A configuration file of many lines with one key far down in it.
    const QString harmlessLines = QStringLiteral("setting = value\n").repeated(2000);
    EXPECT_FALSE(looksPrivate(harmlessLines));
    EXPECT_TRUE(looksPrivate(harmlessLines + QStringLiteral("api_key=") + prefixedToken));

    const qsizetype limit = qsizetype(1) << 18;
    const QString atLimit = QString(limit, QLatin1Char('x'));
    EXPECT_FALSE(looksPrivate(atLimit));
    EXPECT_TRUE(looksPrivate(atLimit + QLatin1Char('x'))) << "too large to search, so not shown as safe";
    // Surrounding white space is not counted.
    EXPECT_FALSE(looksPrivate(QStringLiteral("\n  ") + atLimit + QStringLiteral("  \n")));
}

} // namespace
} // namespace quorvel
