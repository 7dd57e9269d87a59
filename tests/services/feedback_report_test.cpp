#include "services/feedback/feedback_report.h"
#include "platform/defaults.h"
#include "services/feedback/ordered_json.h"
#include "services/feedback_ask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

using feedback::Kind;
using feedback::Report;

Report sampleReport()
{
    Report report;
    report.kind = QStringLiteral("bug");
    report.text = QStringLiteral("It \"broke\"");
    report.email = QStringLiteral("ada@example.org");
    report.version = QStringLiteral("1.4 (142)");
    return report;
}

TEST(FeedbackReport, encodesItsMembersInTheirOrderLeavingOutMissingDetails)
{
    const QByteArray head = R"json({"kind":"bug","text":"It \"broke\"","email":"ada@example.org",)json";
    Report report = sampleReport();
    EXPECT_EQ(report.toJson(), head + R"json("version":"1.4 (142)","source":"app"})json");
    report.details = QStringLiteral("Quorvel 1.4\nPERMISSIONS");
    EXPECT_EQ(report.toJson(),
              head + R"json("version":"1.4 (142)","details":"Quorvel 1.4\nPERMISSIONS","source":"app"})json");
}

struct EscapeCase {
    const char* what;
    QString text;
    QByteArray json;
};

void PrintTo(const EscapeCase& example, std::ostream* out)
{
    *out << example.what;
}

class JsonStringTest : public testing::TestWithParam<EscapeCase> { };

TEST_P(JsonStringTest, escapesWhatJsonRequiresAndReadsBackTheSame)
{
    const auto& example = GetParam();
    EXPECT_EQ(jsonString(example.text), example.json);
    const auto parsed = QJsonDocument::fromJson("[" + jsonString(example.text) + "]");
    ASSERT_TRUE(parsed.isArray());
    EXPECT_EQ(parsed.array().at(0).toString(), example.text);
}

INSTANTIATE_TEST_SUITE_P(
    Escapes, JsonStringTest,
    testing::Values(
        EscapeCase{"plain", QStringLiteral("plain"), "\"plain\""},
        EscapeCase{"quote and backslash", QStringLiteral("a\"b\\c"), R"("a\"b\\c")"},
        EscapeCase{"line breaks and tab", QStringLiteral("a\nb\r\tc"), R"("a\nb\r\tc")"},
        EscapeCase{"other control characters", QString(QChar(1)) + QChar(0x1f) + QChar(8) + QChar(12),
                   R"("\u0001\u001f\b\f")"},
        EscapeCase{"line and paragraph separators", QString(QChar(0x2028)) + QChar(0x2029), R"("\u2028\u2029")"},
        EscapeCase{"the slash stays", QStringLiteral("a/b"), "\"a/b\""},
        EscapeCase{"letters and emoji as UTF-8", QStringLiteral("żółw 🐢"), QStringLiteral("\"żółw 🐢\"").toUtf8()}));

TEST(FeedbackKinds, rawWordsTitlesAndPrompts)
{
    EXPECT_EQ(feedback::allKinds, (QList<Kind>{Kind::bug, Kind::idea, Kind::feedback}));
    for (const Kind kind : feedback::allKinds) {
        EXPECT_EQ(feedback::kindFromRawWord(feedback::rawWord(kind)), kind);
        EXPECT_FALSE(feedback::prompt(kind).isEmpty());
    }
    EXPECT_EQ(feedback::kindFromRawWord(QStringLiteral("Bug")), std::nullopt);
    EXPECT_EQ(feedback::title(Kind::bug), QStringLiteral("Something's wrong"));
}

TEST(FeedbackMail, theLinkNamesTheKindAndCarriesTheTextAndTheHint)
{
    Report report = sampleReport();
    report.text = QStringLiteral("Line one & two?\nSee: 100%");
    EXPECT_EQ(feedback::mailLink(report, QStringLiteral("help@example.org"), false)->toString(QUrl::FullyEncoded),
              QStringLiteral("mailto:help@example.org?subject=Quorvel%20Something%27s%20wrong"
                             "&body=Line%20one%20%26%20two%3F%0ASee%3A%20100%25"));
    report.kind = QStringLiteral("idea");
    EXPECT_EQ(feedback::mailLink(report, QStringLiteral("help@example.org"), true)->toString(QUrl::FullyEncoded),
              QStringLiteral("mailto:help@example.org?subject=Quorvel%20An%20idea"
                             "&body=Line%20one%20%26%20two%3F%0ASee%3A%20100%25"
                             "%0A%0A%28Details%20are%20on%20the%20clipboard.%20Paste%20them%20here.%29"));
    EXPECT_FALSE(feedback::mailLink(report, QString(), false)) << "no address, no link";
}

TEST(FeedbackInvitation, asksAtTheTwentyFifthPasteOnly)
{
    QTemporaryDir folder;
    Defaults defaults(folder.filePath(QStringLiteral("defaults.json")));
    QList<bool> answers;
    for (int paste = 1; paste <= 30; ++paste)
        answers << feedbackShouldAsk(defaults);
    QList<bool> expected(30, false);
    expected[24] = true;
    EXPECT_EQ(answers, expected);
    EXPECT_EQ(defaults.integer(QStringLiteral("feedback.pastes")), 25) << "counting stops once asked";
    EXPECT_EQ(defaults.boolean(QStringLiteral("feedback.asked")), true);
}

} // namespace
} // namespace quorvel::test
