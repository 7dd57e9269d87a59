#include "services/usage_app_label.h"

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

struct LabelCase {
    const char* what;
    std::optional<QString> name;
    std::optional<QString> label;
};

void PrintTo(const LabelCase& example, std::ostream* out)
{
    *out << example.what;
}

class UsageAppLabelTest : public testing::TestWithParam<LabelCase> {
protected:
    UsageLabelSources registry{
        [] {
            return QStringList{QStringLiteral("com.anthropic.claudefordesktop"),
                               QStringLiteral("com.example.own-agent")};
        },
        [] {
            return QList<OfferedApp>{
                {QStringLiteral("Claude"), QStringLiteral("com.anthropic.claudefordesktop")},
                {QStringLiteral("My Agent"), QStringLiteral("com.example.own-agent")},
                {QStringLiteral("Ghostty"), QStringLiteral("com.mitchellh.ghostty")},
                {QStringLiteral("Slack"), QStringLiteral("com.tinyspeck.slackmacgap")},
                {QStringLiteral("Calculator"), QStringLiteral("com.apple.calculator")},
                // Two applications of one name: the first one offered decides.
                {QStringLiteral("Notes"), QStringLiteral("com.example.notes-clone")},
                {QStringLiteral("Notes"), QStringLiteral("com.apple.Notes")},
            };
        },
    };
};

TEST_P(UsageAppLabelTest, onlyKnownApplicationsAreNamed)
{
    EXPECT_EQ(usageAppLabel(GetParam().name, registry), GetParam().label) << GetParam().what;
}

const QString other = QStringLiteral("other");

INSTANTIATE_TEST_SUITE_P(
    Labels, UsageAppLabelTest,
    testing::Values(LabelCase{"no application", std::nullopt, std::nullopt},
                    LabelCase{"a built-in agent", QStringLiteral("Claude"), QStringLiteral("Claude")},
                    LabelCase{"the user's own agent", QStringLiteral("My Agent"), QStringLiteral("My Agent")},
                    LabelCase{"a terminal", QStringLiteral("Ghostty"), QStringLiteral("Ghostty")},
                    LabelCase{"a chat application", QStringLiteral("Slack"), QStringLiteral("Slack")},
                    LabelCase{"an open application nobody listed", QStringLiteral("Calculator"), other},
                    LabelCase{"a name nothing offered carries", QStringLiteral("Secret Project"), other},
                    LabelCase{"names match exactly", QStringLiteral("claude"), other},
                    LabelCase{"the first of two namesakes decides", QStringLiteral("Notes"), other}));

TEST(UsageAppLabel, withoutAnyOfferedApplicationEveryNameIsOther)
{
    EXPECT_EQ(usageAppLabel(QStringLiteral("Claude"), UsageLabelSources{}), QStringLiteral("other"));
}

} // namespace
} // namespace quorvel::test
