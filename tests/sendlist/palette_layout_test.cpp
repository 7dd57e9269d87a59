#include "model/settings/preferences.h"
#include "sendlist/palette_layout.h"

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

using namespace PaletteLayout;

TEST(PaletteLayoutTest, headersAndRowIndexesFollowTheModelsRows)
{
    const QList<AppAction> actions{AppAction::screenshot, AppAction::window, AppAction::record,
                                   AppAction::file,       AppAction::selection, AppAction::dictate};
    EXPECT_EQ(headerPositions(actions), (QList<int>{0, 3, 5}));
    // A group that comes back after another gets its header again.
    EXPECT_EQ(headerPositions({AppAction::screenshot, AppAction::file, AppAction::record}), (QList<int>{0, 1, 2}));
    EXPECT_EQ(headerPositions({}), QList<int>());

    EXPECT_EQ(workflowRow(0, true), 1);
    EXPECT_EQ(workflowRow(0, false), 0);
    EXPECT_EQ(actionRow(0, true, 2), 3);
    EXPECT_EQ(actionRow(5, false, 0), 5);
}

TEST(PaletteLayoutTest, theRowsScrollOnlyAboveTheirLimit)
{
    const QList<AppAction> base = availableActions(false, allFeatures());
    EXPECT_EQ(estimatedRowsHeight(base, 0), 3 * 26 + 11 * 37 + 6);
    EXPECT_EQ(estimatedRowsHeight(base, 2), 4 * 26 + 13 * 37 + 13);

    EXPECT_EQ(rowsHeightLimit(700.0), 440);
    EXPECT_EQ(rowsHeightLimit(500.0), 300);
    EXPECT_EQ(rowsHeightLimit(std::nullopt), 640);
    EXPECT_FALSE(rowsScroll(440, 440));
    EXPECT_TRUE(rowsScroll(441, 440));
}

TEST(PaletteLayoutTest, theBannerShowsWhileItemsWaitUnlessTheyGoToTheClipboard)
{
    EXPECT_FALSE(showsStackBanner(0, false));
    EXPECT_TRUE(showsStackBanner(1, false));
    EXPECT_FALSE(showsStackBanner(3, true));
}

TEST(PaletteLayoutTest, workflowTitlesUseTheNameElseTheSummary)
{
    CustomAction toApp;
    toApp.capture = AppAction::window;
    toApp.place = CustomAction::Place::app(QStringLiteral("com.example.writer"));
    const CustomAction::AppNamer namer = [](const QString&) { return QStringLiteral("Writer"); };

    CustomAction named = toApp;
    named.name = QStringLiteral("  Bug report \n");
    const struct {
        const char* name;
        CustomAction workflow;
        bool icon;
        WorkflowTitles expected;
    } cases[] = {
        {"named, with icon", named, true, {QStringLiteral("Bug report"), QStringLiteral("A window")}},
        {"named, no icon", named, false, {QStringLiteral("Bug report"), QStringLiteral("A window, to Writer")}},
        {"blank name", toApp, false, {QStringLiteral("A window, to Writer"), std::nullopt}},
    };
    for (const auto& example : cases)
        EXPECT_EQ(workflowTitles(example.workflow, {}, example.icon, namer), example.expected) << example.name;
}

} // namespace
} // namespace quorvel::test
