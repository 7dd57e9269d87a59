#include "onboarding/permissions_step.h"
#include "onboarding/setup_frame.h"
#include "onboarding_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace quorvel;
using quorvel::test::OnboardingTest;

using Pane = Permissions::Pane;

struct ShownCase {
    const char* name;
    FeatureSet features;
    bool screen;
    bool accessibility;
    bool reopened;
    QList<PermissionCard> cards;
    std::optional<PermissionCard> firstMissing;
    QString welcomeBack;
    bool restartHint;
};

class PermissionsShownTable : public OnboardingTest, public testing::WithParamInterface<ShownCase> { };

TEST_P(PermissionsShownTable, cardsNoteHintAndContinueFollowTheGrants)
{
    const ShownCase& c = GetParam();
    if (c.screen)
        grant(Pane::screen);
    if (c.accessibility)
        grant(Pane::accessibility);
    const PermissionsShown shown = permissionsShown(c.features, desktop.privacy(), c.reopened);
    QList<PermissionCard> cards;
    for (const auto& row : shown.rows) {
        cards.append(row.card);
        EXPECT_EQ(row.current, row.card == c.firstMissing);
    }
    EXPECT_EQ(cards, c.cards);
    EXPECT_EQ(shown.firstMissing, c.firstMissing);
    EXPECT_EQ(shown.nextEnabled, !c.firstMissing.has_value());
    EXPECT_EQ(shown.welcomeBackLine, c.welcomeBack);
    EXPECT_EQ(shown.restartHint, c.restartHint);
}

INSTANTIATE_TEST_SUITE_P(Grants, PermissionsShownTable,
                         testing::Values(ShownCase{"textOnly",
                                                   {Feature::text},
                                                   false,
                                                   false,
                                                   false,
                                                   {PermissionCard::accessibility},
                                                   PermissionCard::accessibility,
                                                   {},
                                                   false},
                                         ShownCase{"screenshotsNothingGranted",
                                                   {Feature::screenshots},
                                                   false,
                                                   false,
                                                   true,
                                                   {PermissionCard::screen, PermissionCard::accessibility},
                                                   PermissionCard::screen,
                                                   {},
                                                   true},
                                         ShownCase{"recordingsScreenGranted",
                                                   {Feature::recordings},
                                                   true,
                                                   false,
                                                   false,
                                                   {PermissionCard::screen, PermissionCard::accessibility},
                                                   PermissionCard::accessibility,
                                                   {},
                                                   false},
                                         ShownCase{"reopenedOneGranted",
                                                   {Feature::screenshots},
                                                   true,
                                                   false,
                                                   true,
                                                   {PermissionCard::screen, PermissionCard::accessibility},
                                                   PermissionCard::accessibility,
                                                   QStringLiteral("Next: Paste for you. Press Allow next to it."),
                                                   false},
                                         ShownCase{"reopenedAllGranted",
                                                   {Feature::screenshots, Feature::voice},
                                                   true,
                                                   true,
                                                   true,
                                                   {PermissionCard::screen, PermissionCard::accessibility},
                                                   std::nullopt,
                                                   QStringLiteral("Everything is allowed. Press Continue."),
                                                   false}),
                         [](const testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

using PermissionsStepTest = OnboardingTest;

TEST_F(PermissionsStepTest, continueFollowsAGrantWithinOneTickBothWays)
{
    preferences.setFeatures({Feature::screenshots});
    grant(Pane::screen);
    const auto model = makeModel();
    model->setStep(OnboardingStep::permissions);
    PermissionsStep step(context(*model));
    EXPECT_FALSE(step.frame().nextButton()->isEnabled());
    ASSERT_NE(step.allowButton(PermissionCard::accessibility), nullptr);
    EXPECT_EQ(step.allowButton(PermissionCard::screen), nullptr) << "a granted card shows Allowed";
    step.allowButton(PermissionCard::accessibility)->click();
    EXPECT_EQ(desktop.privacy().requests(), QList<Pane>{Pane::accessibility});
    EXPECT_FALSE(step.frame().nextButton()->isEnabled()) << "the answer shows only at a reading";

    grant(Pane::accessibility);
    advance(std::chrono::milliseconds(999));
    EXPECT_FALSE(step.frame().nextButton()->isEnabled()) << "read again only at the tick";
    advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(step.frame().nextButton()->isEnabled());
    EXPECT_EQ(step.allowButton(PermissionCard::accessibility), nullptr);

    desktop.privacy().setStatus(Pane::accessibility, Permissions::Status::denied);
    advance(PermissionsStep::recheck);
    EXPECT_FALSE(step.frame().nextButton()->isEnabled()) << "a withdrawn permission blocks Continue again";
    EXPECT_EQ(step.shown().firstMissing, PermissionCard::accessibility);
}

TEST_F(PermissionsStepTest, leavingTheStepStopsTheReadings)
{
    preferences.setFeatures({Feature::text});
    const auto model = makeModel();
    model->setStep(OnboardingStep::permissions);
    {
        PermissionsStep step(context(*model));
    }
    grant(Pane::accessibility);
    advance(std::chrono::seconds(3)); // a timer left behind would read into a deleted step
}

} // namespace
