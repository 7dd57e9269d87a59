#include "onboarding/setup_transition.h"
#include "support/sim_desktop_test.h"

#include <gtest/gtest.h>

namespace {

using namespace quorvel;
using namespace std::chrono_literals;

TEST(SetupTransitionCurve, startsAtZeroEndsExactlyAtOneAndTheSpringBarelySwingsPast)
{
    for (const SetupAnimation* animation : {&setupSpring(), &setupEaseOut(), &setupEaseInOut()}) {
        EXPECT_EQ(transitionValue(*animation, 0ms), 0);
        EXPECT_EQ(transitionValue(*animation, animation->duration), 1);
        EXPECT_EQ(transitionValue(*animation, animation->duration + 1s), 1);
    }
    qreal highest = 0;
    qreal halfway = 0;
    const auto duration = setupSpring().duration;
    for (auto at = 0ms; at <= duration; at += 4ms) {
        const qreal value = transitionValue(setupSpring(), at);
        highest = std::max(highest, value);
        if (at <= duration / 2)
            halfway = value;
    }
    EXPECT_LT(highest, 1.01);
    EXPECT_GT(halfway, 0.9) << "a spring of half a second has done nearly all its travel by mid-run";
}

using SetupTransitionRun = quorvel::test::SimDesktopTest;

TEST_F(SetupTransitionRun, samplesInVirtualTimeUntilTheEnd)
{
    QList<qreal> steps;
    SetupTransition transition(desktop.scheduler(), false, [&](qreal progress) { steps.append(progress); });
    EXPECT_EQ(transition.value(), 1) << "nothing under way";
    transition.start(setupEaseOut());
    EXPECT_EQ(steps, QList<qreal>{0});
    EXPECT_TRUE(transition.isRunning());
    advance(SetupTransition::frameInterval * 5);
    EXPECT_GT(transition.value(), 0);
    EXPECT_LT(transition.value(), 1);
    advance(setupEaseOut().duration);
    EXPECT_FALSE(transition.isRunning());
    EXPECT_EQ(steps.last(), 1);
    for (qsizetype i = 1; i < steps.size(); ++i)
        EXPECT_GE(steps[i], steps[i - 1]) << "an ease-out only rises";
}

TEST_F(SetupTransitionRun, reducedMotionEndsEveryRunAtOnce)
{
    QList<qreal> steps;
    SetupTransition transition(desktop.scheduler(), true, [&](qreal progress) { steps.append(progress); });
    transition.start(setupSpring());
    EXPECT_EQ(steps, QList<qreal>{1});
    EXPECT_FALSE(transition.isRunning());
    advance(1s);
    EXPECT_EQ(steps.size(), 1);
}

TEST(SetupBlend, aimingAgainMidwayStartsFromThePointReached)
{
    Blend blend;
    blend.settle(0);
    blend.aim(1, 1);
    EXPECT_EQ(blend.at(0.25), 0.25);
    blend.aim(0, 0.25);
    EXPECT_EQ(blend.at(0), 0.25) << "no jump back to where the last run began";
    EXPECT_EQ(blend.at(1), 0);
}

} // namespace
