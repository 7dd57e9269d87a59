#include "onboarding/setup_frame.h"
#include "onboarding/setup_controls.h"
#include "onboarding/setup_style.h"
#include "onboarding_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

using namespace quorvel;
using quorvel::test::OnboardingTest;

class SetupFrameTest : public OnboardingTest {
protected:
    // A frame over `model` whose next button counts its presses when it has an action.
    std::unique_ptr<Split> frame(OnboardingModel& model, bool quiet, bool enabled, bool ownAction,
                                 QWidget* left = nullptr)
    {
        Split::Fields fields;
        fields.titlePlain = QStringLiteral("Send ");
        fields.titleSelected = QStringLiteral("anything");
        fields.subtitle = QStringLiteral("A line under the title.");
        fields.nextTitle = QStringLiteral("Continue");
        fields.nextQuiet = quiet;
        fields.nextEnabled = enabled;
        if (ownAction)
            fields.nextAction = [this] { ++ownPresses; };
        fields.field = setupColor::sand();
        fields.left = left;
        auto split = std::make_unique<Split>(model, std::move(fields));
        split->resize(1040, 680);
        return split;
    }

    int ownPresses = 0;
};

TEST(SetupProgress, rowsOfCapsulesAndTheirLabel)
{
    using Step = OnboardingStep;
    const QList<Step> five = {Step::welcome, Step::agent, Step::practice, Step::look, Step::done};
    const QList<Step> six = {Step::welcome, Step::permissions, Step::agent, Step::practice, Step::look, Step::done};
    struct Case {
        QList<Step> visible;
        Step current;
        QList<qreal> widths;
        QList<bool> reached;
        QString label;
    };
    const Case cases[] = {
        {five, Step::agent, {12, 22, 12, 12, 12}, {true, true, false, false, false}, QStringLiteral("Step 2 of 5")},
        {six,
         Step::welcome,
         {22, 12, 12, 12, 12, 12},
         {true, false, false, false, false, false},
         QStringLiteral("Step 1 of 6")},
        {six,
         Step::done,
         {12, 12, 12, 12, 12, 22},
         {true, true, true, true, true, true},
         QStringLiteral("Step 6 of 6")},
        // A step that is not among the visible ones counts as the first.
        {five,
         Step::permissions,
         {22, 12, 12, 12, 12},
         {true, false, false, false, false},
         QStringLiteral("Step 1 of 5")},
    };
    for (const Case& entry : cases) {
        const ProgressRow row = progressRow(entry.visible, entry.current);
        QList<qreal> widths;
        QList<bool> reached;
        for (const auto& capsule : row.capsules) {
            widths.append(capsule.width);
            reached.append(capsule.reached);
        }
        EXPECT_EQ(widths, entry.widths) << entry.label.toStdString();
        EXPECT_EQ(reached, entry.reached) << entry.label.toStdString();
        EXPECT_EQ(row.label, entry.label);
    }
}

TEST_F(SetupFrameTest, backIsHiddenAndOutOfReachOnTheFirstStepAndWorksAfterIt)
{
    grantEverything();
    const auto model = makeModel();
    auto first = frame(*model, false, true, false);
    first->show();
    EXPECT_FALSE(first->backButton()->isVisible());
    EXPECT_FALSE(first->backButton()->isEnabled());
    EXPECT_EQ(first->progress()->accessibleName(), QStringLiteral("Step 1 of 5"));

    model->setStep(OnboardingStep::agent);
    auto second = frame(*model, false, true, false);
    second->show();
    EXPECT_TRUE(second->backButton()->isVisible());
    EXPECT_EQ(second->progress()->accessibleName(), QStringLiteral("Step 2 of 5"));
    QTest::mouseClick(second->backButton(), Qt::LeftButton);
    EXPECT_EQ(model->step(), OnboardingStep::welcome);
}

TEST_F(SetupFrameTest, returnPressesOnlyAnEnabledPrimaryNextButton)
{
    struct Case {
        bool quiet;
        bool enabled;
        int presses;
    };
    const Case cases[] = {{false, true, 1}, {false, false, 0}, {true, true, 0}};
    const auto model = makeModel();
    for (const Case& entry : cases) {
        ownPresses = 0;
        auto split = frame(*model, entry.quiet, entry.enabled, true);
        split->show();
        QTest::keyClick(split.get(), Qt::Key_Return);
        EXPECT_EQ(ownPresses, entry.presses) << "quiet " << entry.quiet << ", enabled " << entry.enabled;
    }
}

TEST_F(SetupFrameTest, theNextButtonRunsTheStepsOwnActionInsteadOfMovingOn)
{
    grantEverything();
    const auto model = makeModel();
    auto own = frame(*model, false, true, true);
    own->nextButton()->click();
    EXPECT_EQ(ownPresses, 1);
    EXPECT_EQ(model->step(), OnboardingStep::welcome);

    auto plain = frame(*model, true, true, false);
    plain->nextButton()->click();
    EXPECT_EQ(model->step(), OnboardingStep::agent);
}

TEST_F(SetupFrameTest, longContentIsCutOffAndNeverPushesTheButtonsOut)
{
    const auto model = makeModel();
    auto* tall = new QWidget;
    tall->setMinimumHeight(2000);
    auto split = frame(*model, false, true, false, tall);
    split->show();
    QApplication::processEvents();
    const QRect next(split->nextButton()->mapTo(split.get(), QPoint()), split->nextButton()->size());
    EXPECT_LE(next.bottom(), split->height() - Split::columnBottom);
    EXPECT_LT(split->leftArea()->height(), 680);
    EXPECT_EQ(tall->geometry().top(), 0) << "shown from its top";
}

TEST(SetupOptionRow, cardsAreAtLeastTheirHeightAndReduceMotionChangesAtOnce)
{
    OptionRow plain({QStringLiteral("Screenshots"), std::nullopt, std::nullopt, false, false, {}}, false);
    OptionRow rich({QStringLiteral("Default"),
                    QStringLiteral("Light windows, a red selection frame."),
                    QStringLiteral("Recommended"),
                    true,
                    true,
                    {}},
                   false);
    EXPECT_GE(plain.heightForWidth(412), 44);
    EXPECT_GE(rich.heightForWidth(412), 76);

    plain.setOn(true);
    EXPECT_LT(plain.shownOn(), 1) << "the change animates";
    EXPECT_TRUE(plain.isChecked()) << "assistive technology reads it as selected at once";

    OptionRow still({QStringLiteral("Screenshots"), std::nullopt, std::nullopt, false, false, {}}, true);
    still.setOn(true);
    EXPECT_EQ(still.shownOn(), 1);
}

TEST(SetupOptionRow, aClickAsksForTheChangeWithoutMakingIt)
{
    OptionRow row({QStringLiteral("Screenshots"), std::nullopt, std::nullopt, false, false, {}}, true);
    int clicks = 0;
    QObject::connect(&row, &QAbstractButton::clicked, [&] { ++clicks; });
    row.resize(412, 44);
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(400, 22));
    EXPECT_EQ(clicks, 1) << "the whole card takes the click";
    EXPECT_FALSE(row.isChecked()) << "the owner decides";
}

TEST(SetupAnimations, theSpringSettlesWithoutOvershootingMuch)
{
    const auto& spring = setupSpring();
    EXPECT_NEAR(spring.curve.valueForProgress(1), 1, 0.002);
    qreal highest = 0;
    for (int step = 0; step <= 100; ++step)
        highest = std::max(highest, spring.curve.valueForProgress(step / 100.0));
    EXPECT_LT(highest, 1.01) << "a damping of 0.86 barely swings past";
    EXPECT_EQ(setupEaseOut().duration, std::chrono::milliseconds(180));
    EXPECT_EQ(setupEaseInOut().duration, std::chrono::milliseconds(850));
}

} // namespace
