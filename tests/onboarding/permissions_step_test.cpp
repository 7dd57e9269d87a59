#include "onboarding/permissions_step.h"
#include "onboarding/onboarding_view.h"
#include "onboarding/permission_card_row.h"
#include "onboarding/setup_frame.h"
#include "onboarding/setup_reveal.h"
#include "onboarding/system_settings_picture.h"
#include "onboarding_fixture.h"
#include "panels/bundled_fonts.h"
#include "platform/sim/sim_permissions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPointer>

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

// Accessibility missing because the session has no accessibility bus is not Allow's to
// grant: the card says what is really missing, Continue goes on, and what will not work is
// said once. The same step where Allow can grant it still waits for it.
TEST_F(PermissionsStepTest, aMissingAccessibilityBusIsNamedAndDoesNotTrapTheUser)
{
    preferences.setFeatures({Feature::screenshots});
    grant(Pane::screen);
    const auto model = makeModel();
    model->setStep(OnboardingStep::permissions);
    const struct {
        AccessibilityBusProblem problem;
        const char* remedyStart; // of the accessibility card's advice
    } cases[] = {
        {AccessibilityBusProblem::notRunning, "The accessibility bus is installed but not running."},
        {AccessibilityBusProblem::notInstalled, "Install the at-spi2-core package"},
        {AccessibilityBusProblem::noSessionBus, "This session has no D-Bus session bus"},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.remedyStart);
        SetupContext setup = context(*model, true);
        int asked = 0;
        setup.accessibilityProblem = [&] {
            ++asked;
            return example.problem;
        };
        PermissionsStep step(setup);
        if (example.problem == AccessibilityBusProblem::notRunning) {
            // For a person to look at, never compared.
            step.resize(OnboardingView::contentSize);
            QDir().mkpath(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/setup"));
            step.grab().save(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/setup/permissions-no-bus.png"));
        }
        EXPECT_TRUE(step.frame().nextButton()->isEnabled()) << "the user is never held in the setup";
        EXPECT_TRUE(
            step.row(PermissionCard::accessibility)->remedyText().startsWith(QLatin1String(example.remedyStart)))
            << step.row(PermissionCard::accessibility)->remedyText().toStdString();
        EXPECT_TRUE(step.withoutNote().isShowing());
        EXPECT_TRUE(step.shown().withoutLine.contains(QStringLiteral("You can continue now")));
        advance(PermissionsStep::recheck * 3);
        EXPECT_EQ(asked, 1) << "asked again only when a reading changes";

        grant(Pane::accessibility);
        advance(PermissionsStep::recheck);
        EXPECT_FALSE(step.withoutNote().isShowing()) << "nothing is missing any more";
        desktop.privacy().setStatus(Pane::accessibility, Permissions::Status::denied);
    }

    PermissionsStep askable(context(*model, true));
    EXPECT_FALSE(askable.frame().nextButton()->isEnabled()) << "where Allow can grant it, Continue waits";
    EXPECT_FALSE(askable.withoutNote().isShowing());
}

TEST_F(PermissionsStepTest, leavingTheStepStopsTheReadings)
{
    preferences.setFeatures({Feature::text});
    const auto model = makeModel();
    model->setStep(OnboardingStep::permissions);
    const std::size_t waiting = desktop.time().pendingCount();
    {
        PermissionsStep step(context(*model));
        EXPECT_GT(desktop.time().pendingCount(), waiting) << "the step reads on a timer";
    }
    EXPECT_EQ(desktop.time().pendingCount(), waiting) << "no reading is left behind";
    grant(Pane::accessibility);
    advance(std::chrono::seconds(3));
}

Pane paneOfCase(PermissionCard card)
{
    return card == PermissionCard::screen       ? Pane::screen
        : card == PermissionCard::accessibility ? Pane::accessibility
                                                : Pane::microphone;
}

SystemSettingsPicture* pictureIn(const PermissionsStep& step)
{
    return qobject_cast<SystemSettingsPicture*>(step.art());
}

class PermissionsMotionTest : public OnboardingTest {
protected:
    PermissionsMotionTest()
    {
        preferences.setFeatures({Feature::screenshots});
        model->setStep(OnboardingStep::permissions);
    }

    std::unique_ptr<OnboardingModel> model = makeModel();
};

// A grant read at a tick springs into place: the check fills, Allow gives way to
// "Allowed", the hint folds away, the emphasis and the picture move to the next card.
TEST_F(PermissionsMotionTest, aGrantSpringsIntoPlace)
{
    PermissionsStep step(context(*model));
    PermissionCardRow* screen = step.row(PermissionCard::screen);
    PermissionCardRow* accessibility = step.row(PermissionCard::accessibility);
    ASSERT_TRUE(screen && accessibility);
    EXPECT_FALSE(step.isAnimating()) << "the step starts still";
    EXPECT_EQ(screen->shownCurrent(), 1);
    EXPECT_EQ(step.restartHint().shown(), 1);
    ASSERT_TRUE(pictureIn(step));
    QPointer<QWidget> screenPicture = step.art();
    EXPECT_EQ(pictureIn(step)->card(), PermissionCard::screen);

    grant(Pane::screen);
    advance(PermissionsStep::recheck);
    EXPECT_TRUE(step.isAnimating());
    EXPECT_EQ(step.allowButton(PermissionCard::screen), nullptr) << "a card on its way to Allowed takes no click";
    ASSERT_TRUE(pictureIn(step));
    EXPECT_EQ(pictureIn(step)->card(), PermissionCard::accessibility) << "a new card gives a new picture";
    EXPECT_TRUE(screenPicture) << "the old picture fades out first";

    advance(std::chrono::milliseconds(80));
    EXPECT_GT(screen->shownGranted(), 0);
    EXPECT_LT(screen->shownGranted(), 1);
    EXPECT_GT(screen->allowOpacity(), 0) << "Allow fades out";
    EXPECT_LT(screen->allowedOpacity(), 1) << "Allowed fades in";
    EXPECT_GT(accessibility->shownCurrent(), 0);
    EXPECT_LT(step.restartHint().shown(), 1);

    advance(setupSpring().duration);
    EXPECT_FALSE(step.isAnimating());
    EXPECT_EQ(screen->shownGranted(), 1);
    EXPECT_EQ(screen->allowOpacity(), 0);
    EXPECT_EQ(screen->allowedOpacity(), 1);
    EXPECT_EQ(screen->shownCurrent(), 0);
    EXPECT_EQ(accessibility->shownCurrent(), 1);
    EXPECT_TRUE(step.restartHint().isHidden()) << "the hint is gone once screen capture is allowed";
    EXPECT_FALSE(screenPicture) << "and so is the old picture";
    ASSERT_NE(step.allowButton(PermissionCard::accessibility), nullptr);
}

TEST_F(PermissionsMotionTest, withReducedMotionEveryReadingShowsAtOnceAndTheSwitchStaysOn)
{
    PermissionsStep step(context(*model, true));
    ASSERT_TRUE(pictureIn(step));
    EXPECT_TRUE(pictureIn(step)->isOn());
    grant(Pane::screen);
    advance(PermissionsStep::recheck);
    EXPECT_FALSE(step.isAnimating());
    EXPECT_EQ(step.row(PermissionCard::screen)->shownGranted(), 1);
    EXPECT_EQ(step.row(PermissionCard::screen)->allowOpacity(), 0);
    EXPECT_TRUE(step.restartHint().isHidden());
    ASSERT_TRUE(pictureIn(step));
    EXPECT_EQ(pictureIn(step)->card(), PermissionCard::accessibility);
    for (int second = 0; second < 5; ++second) {
        advance(std::chrono::seconds(1));
        EXPECT_TRUE(pictureIn(step)->isOn());
        EXPECT_EQ(pictureIn(step)->shownOn(), 1);
    }
}

TEST_F(PermissionsMotionTest, theWelcomeBackNoteComesWithTheFirstGrantAndTheThanksWithTheLast)
{
    desktop.defaults().set(QStringLiteral("onboardingStep"), QStringLiteral("permissions"));
    const auto reopened = makeModel();
    ASSERT_TRUE(reopened->reopened());
    PermissionsStep step(context(*reopened));
    EXPECT_TRUE(step.welcomeBackNote().isHidden()) << "nothing granted yet";

    grant(Pane::screen);
    advance(PermissionsStep::recheck + setupSpring().duration);
    EXPECT_FALSE(step.welcomeBackNote().isHidden());
    EXPECT_EQ(step.welcomeBackNote().shown(), 1);

    grant(Pane::accessibility);
    advance(PermissionsStep::recheck);
    EXPECT_EQ(pictureIn(step), nullptr) << "the thanks, not a picture of the settings";
    EXPECT_TRUE(step.frame().nextButton()->isEnabled());
}

// The picture's switch: off for 1.2 s, then on for 2 s, again and again; the microphone's
// question works the same with its Allow.
TEST_F(OnboardingTest, thePicturesSwitchKeepsTurningOnAndOff)
{
    for (const PermissionCard card : {PermissionCard::accessibility, PermissionCard::microphone}) {
        SystemSettingsPicture picture(card, false, desktop.scheduler(), false);
        EXPECT_TRUE(picture.testAttribute(Qt::WA_TransparentForMouseEvents));
        struct Moment {
            std::chrono::milliseconds at;
            bool on;
        };
        std::chrono::milliseconds now{0};
        for (const Moment moment :
             {Moment{std::chrono::milliseconds(1199), false}, Moment{std::chrono::milliseconds(1200), true},
              Moment{std::chrono::milliseconds(3199), true}, Moment{std::chrono::milliseconds(3200), false},
              Moment{std::chrono::milliseconds(4400), true}}) {
            advance(moment.at - now);
            now = moment.at;
            EXPECT_EQ(picture.isOn(), moment.on) << "at " << moment.at.count() << " ms";
        }
        advance(setupSpring().duration);
        EXPECT_EQ(picture.shownOn(), 1) << "the switch settles on";
        SystemSettingsPicture still(card, true, desktop.scheduler(), false);
        EXPECT_TRUE(still.isOn());
    }
    SystemSettingsPicture microphone(PermissionCard::microphone, false, desktop.scheduler(), false);
    EXPECT_EQ(microphone.caption(), QStringLiteral("What your desktop will ask"));
    EXPECT_EQ(microphone.instruction(), QStringLiteral("Choose Allow. Your desktop asks only once."));
}

// Pictures of the step with each card current, for a person to look at: the setup stays
// light under either theme.
TEST_F(OnboardingTest, picturesOfThePermissionsStep)
{
    registerBundledFonts();
    const QDir folder(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/setup"));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    preferences.setFeatures({Feature::screenshots});
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        desktop.appearance().setApplicationScheme(scheme);
        const QString look = scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark");
        const auto shoot = [&](QWidget& widget, const QString& name) {
            QApplication::processEvents();
            EXPECT_TRUE(widget.grab().save(folder.filePath(QStringLiteral("permissions-%1-%2.png").arg(name, look))));
        };
        desktop.privacy().setStatus(Pane::screen, Permissions::Status::denied);
        desktop.privacy().setStatus(Pane::accessibility, Permissions::Status::denied);
        desktop.defaults().set(QStringLiteral("onboardingStep"), QStringLiteral("permissions"));
        const auto model = makeModel();
        PermissionsStep step(context(*model));
        step.resize(1040, 680);
        step.show();
        advance(std::chrono::milliseconds(1900)); // the switch turned on
        shoot(step, QStringLiteral("screen"));
        grant(Pane::screen);
        advance(std::chrono::milliseconds(100)); // to the next reading
        advance(std::chrono::milliseconds(96));
        shoot(step, QStringLiteral("moving"));
        advance(setupSpring().duration);
        shoot(step, QStringLiteral("accessibility"));
        grant(Pane::accessibility);
        advance(PermissionsStep::recheck + setupSpring().duration);
        shoot(step, QStringLiteral("granted"));

        QWidget pane;
        pane.setAutoFillBackground(true);
        QPalette field = pane.palette();
        field.setColor(QPalette::Window, QColor(221, 211, 188));
        pane.setPalette(field);
        pane.resize(512, 652);
        SystemSettingsPicture microphone(PermissionCard::microphone, true, desktop.scheduler(), false, &pane);
        microphone.setGeometry(pane.rect());
        pane.show();
        shoot(pane, QStringLiteral("microphone"));
    }
}

// What Allow does for each card: the desktop's request and its settings pane, except that
// the microphone is asked only while unanswered, and then no pane opens.
TEST_F(OnboardingTest, allowAsksAndOpensThePaneAsEachCardNeeds)
{
    using Status = Permissions::Status;
    struct Case {
        const char* name;
        PermissionCard card;
        Status status;
        QList<Pane> requests;
        QList<Pane> panes;
    };
    const QList<Case> cases = {
        {"screen, refused before", PermissionCard::screen, Status::denied, {Pane::screen}, {Pane::screen}},
        {"accessibility, never asked",
         PermissionCard::accessibility,
         Status::notDetermined,
         {Pane::accessibility},
         {Pane::accessibility}},
        {"microphone, never asked", PermissionCard::microphone, Status::notDetermined, {Pane::microphone}, {}},
        {"microphone, refused", PermissionCard::microphone, Status::denied, {}, {Pane::microphone}},
        {"microphone, allowed", PermissionCard::microphone, Status::granted, {}, {Pane::microphone}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SimPermissions privacy;
        privacy.setStatus(paneOfCase(c.card), c.status);
        requestPermission(c.card, privacy);
        EXPECT_EQ(privacy.requests(), c.requests);
        EXPECT_EQ(privacy.openedPanes(), c.panes);
    }
}

} // namespace
