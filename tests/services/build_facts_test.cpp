#include "services/build_facts.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

struct FactsCase {
    const char* what;
    BuildFacts facts;
    QString versionText;
    qint64 buildNumber;
    std::optional<QDateTime> releaseDate;
};

void PrintTo(const FactsCase& example, std::ostream* out)
{
    *out << example.what;
}

class BuildFactsTest : public testing::TestWithParam<FactsCase> { };

TEST_P(BuildFactsTest, factsDegradeToWhatTheBuildGave)
{
    const auto& example = GetParam();
    EXPECT_EQ(versionText(example.facts), example.versionText);
    EXPECT_EQ(buildNumber(example.facts), example.buildNumber);
    EXPECT_EQ(releaseDate(example.facts), example.releaseDate);
}

const QString version = QStringLiteral("1.4");
const QDateTime march2 = QDateTime(QDate(2026, 3, 2), QTime(0, 0), QTimeZone::utc());

INSTANTIATE_TEST_SUITE_P(
    Facts, BuildFactsTest,
    testing::Values(
        FactsCase{"everything given",
                  {version, QStringLiteral("142"), QStringLiteral("2026-03-02")},
                  QStringLiteral("1.4 (142)"),
                  142,
                  march2},
        FactsCase{"no build number", {version, std::nullopt, std::nullopt}, QStringLiteral("1.4"), 0, std::nullopt},
        FactsCase{"nothing at all", {}, QStringLiteral("?"), 0, std::nullopt},
        FactsCase{"a signed build number",
                  {version, QStringLiteral("+7"), std::nullopt},
                  QStringLiteral("1.4 (+7)"),
                  7,
                  std::nullopt},
        FactsCase{"a negative build number",
                  {version, QStringLiteral("-3"), std::nullopt},
                  QStringLiteral("1.4 (-3)"),
                  -3,
                  std::nullopt},
        FactsCase{"a build number with a space",
                  {version, QStringLiteral(" 42"), std::nullopt},
                  QStringLiteral("1.4 ( 42)"),
                  0,
                  std::nullopt},
        FactsCase{"a build number too large",
                  {version, QStringLiteral("99999999999999999999"), std::nullopt},
                  QStringLiteral("1.4 (99999999999999999999)"),
                  0,
                  std::nullopt},
        FactsCase{"a release day of nine characters",
                  {version, std::nullopt, QStringLiteral("2026-3-02")},
                  version,
                  0,
                  std::nullopt},
        FactsCase{"a release day of eleven characters",
                  {version, std::nullopt, QStringLiteral("2026-03-02 ")},
                  version,
                  0,
                  std::nullopt},
        FactsCase{"ten characters that are no day",
                  {version, std::nullopt, QStringLiteral("2026-13-02")},
                  version,
                  0,
                  std::nullopt},
        FactsCase{"ten characters in another pattern",
                  {version, std::nullopt, QStringLiteral("02.03.2026")},
                  version,
                  0,
                  std::nullopt}));

TEST(ServiceAddresses, onlySecureHostsWithoutAPathAreUsed)
{
    const auto given = ServiceAddresses::fromSettings(QStringLiteral("https://usage.example.org"),
                                                      QStringLiteral("https://feedback.example.org/"),
                                                      QStringLiteral("help@example.org"));
    EXPECT_EQ(given.usageEndpoint, QUrl(QStringLiteral("https://usage.example.org/api/a")));
    EXPECT_EQ(given.feedbackEndpoint, QUrl(QStringLiteral("https://feedback.example.org/api/feedback")));
    EXPECT_EQ(given.supportAddress, QStringLiteral("help@example.org"));

    for (const auto* host : {"", "http://usage.example.org", "https://usage.example.org/collect",
                             "https://user:secret@usage.example.org", "usage.example.org", "https://"}) {
        const auto refused = ServiceAddresses::fromSettings(QString::fromUtf8(host), QString::fromUtf8(host),
                                                            QStringLiteral("help@example.org?cc=someone@else.org"));
        EXPECT_FALSE(refused.usageEndpoint) << host;
        EXPECT_FALSE(refused.feedbackEndpoint) << host;
        EXPECT_TRUE(refused.supportAddress.isEmpty());
    }
}

} // namespace
} // namespace quorvel::test
