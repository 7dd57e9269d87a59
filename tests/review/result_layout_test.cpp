#include "review/result_layout.h"

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

using Style = ResultButtons::Style;
using Placed = ResultButtons::Placed;

TEST(ResultLayoutTest, placesAndStylesTheButtonsByProblemFlagAndTitles)
{
    const struct {
        const char* what;
        bool isProblem;
        std::vector<const char*> titles;
        ResultButtons expected;
    } cases[] = {
        {"plain, no actions", false, {}, {}},
        {"plain, one action in the header", false, {"Try again"}, {Placed{0, Style::primary}, false, {}}},
        {"plain, a lone Undo is quiet", false, {"Undo"}, {Placed{0, Style::quiet}, false, {}}},
        {"plain, two actions in the row, the last primary",
         false,
         {"Undo", "Try again"},
         {std::nullopt, false, {{0, Style::quiet}, {1, Style::primary}}}},
        {"plain, Undo last stays quiet",
         false,
         {"Try again", "Undo"},
         {std::nullopt, false, {{0, Style::quiet}, {1, Style::quiet}}}},
        {"problem, no actions: Dismiss alone", true, {}, {std::nullopt, true, {}}},
        {"problem, one action goes next to Dismiss",
         true,
         {"Open Settings"},
         {std::nullopt, true, {{0, Style::primary}}}},
        {"problem, three actions",
         true,
         {"Allow", "Settings", "Try again"},
         {std::nullopt, true, {{0, Style::quiet}, {1, Style::quiet}, {2, Style::primary}}}},
    };
    for (const auto& example : cases) {
        QList<QString> titles;
        for (const char* title : example.titles)
            titles.append(QString::fromUtf8(title));
        EXPECT_EQ(resultButtons(example.isProblem, titles), example.expected) << example.what;
    }
}

TEST(ResultLayoutTest, theMoveRowFallsBackToIconsThenDropsItsLabel)
{
    const MoveRowWidths two{60, {100, 100}, {30, 30}};
    // 60 + 8 + 100 + 8 + 100 = 276
    EXPECT_EQ(moveArrangement(two, 320, 8), MoveArrangement::labelAndNames);
    EXPECT_EQ(moveArrangement(two, 276, 8), MoveArrangement::labelAndNames);
    EXPECT_EQ(moveArrangement(two, 275, 8), MoveArrangement::labelAndIcons);

    const MoveRowWidths many{60, {100, 100, 100, 100, 100, 100, 100, 100}, {34, 34, 34, 34, 34, 34, 34, 34}};
    // 60 + 8 × 8 + 8 × 34 = 396: too wide with the label
    EXPECT_EQ(moveArrangement(many, 320, 8), MoveArrangement::iconsOnly);
}

TEST(ResultLayoutTest, findsTheApplicationNameInTheTitleCaseSensitively)
{
    EXPECT_EQ(splitAroundName(QStringLiteral("Pasted into Claude Desk"), QStringLiteral("Claude Desk")),
              (TitleAroundName{QStringLiteral("Pasted into "), QStringLiteral("Claude Desk"), QString()}));
    EXPECT_EQ(splitAroundName(QStringLiteral("Agent took it, Agent!"), QStringLiteral("Agent")),
              (TitleAroundName{QString(), QStringLiteral("Agent"), QStringLiteral(" took it, Agent!")}));
    EXPECT_EQ(splitAroundName(QStringLiteral("Pasted into agent"), QStringLiteral("Agent")), std::nullopt);
    EXPECT_EQ(splitAroundName(QStringLiteral("Copied"), QString()), std::nullopt);
}

} // namespace
} // namespace quorvel::test
