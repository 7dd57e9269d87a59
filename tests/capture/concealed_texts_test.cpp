#include "capture/concealed_texts.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(ConcealedTextsTest, holdsExactlyTheTextsAdded)
{
    ConcealedTexts concealed;
    const QString secret = QStringLiteral("correct horse battery staple");
    EXPECT_FALSE(concealed.contains(secret));
    concealed.add(secret);
    concealed.add(QStringLiteral("zażółć"));
    EXPECT_TRUE(concealed.contains(secret));
    EXPECT_TRUE(concealed.contains(QStringLiteral("zażółć")));
    for (const QString& other :
         {QStringLiteral("correct horse battery staple "), QStringLiteral("Correct horse battery staple"),
          QStringLiteral("correct horse"), QString()})
        EXPECT_FALSE(concealed.contains(other)) << other.toStdString();
}

TEST(ConcealedTextsTest, keepsNoTextReadable)
{
    const QString secret = QStringLiteral("hunter2-hunter2-hunter2-hunter2-hunter2-hunter2");
    const TextDigester digester;
    const QByteArray digest = digester.digest(secret);
    EXPECT_EQ(digest.size(), 32);
    EXPECT_FALSE(digest.contains(secret.toUtf8().left(8)));
    EXPECT_EQ(digester.digest(secret), digest);
    // Each digester has its own salt, so a digest cannot be looked up in a table made elsewhere.
    EXPECT_NE(TextDigester().digest(secret), digest);
}

} // namespace
} // namespace quorvel
