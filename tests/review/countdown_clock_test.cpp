#include "review/countdown_clock.h"
#include "support/sim_desktop_test.h"

namespace quorvel::test {
namespace {

class CountdownClockTest : public SimDesktopTest {
protected:
    CountdownClock clock{desktop.time()};
    int ends = 0;
    void start(double lifetime, double shownFor)
    {
        clock.start(lifetime, shownFor, [this] { ++ends; });
    }
};

TEST_F(CountdownClockTest, endsOnceWhenItsLifetimeHasRunAndShrinksOnTheWay)
{
    start(4, 0);
    EXPECT_DOUBLE_EQ(clock.left(), 1.0);

    advance(2s);
    EXPECT_NEAR(clock.left(), 0.5, 1e-9);
    advance(std::chrono::nanoseconds(3'999'999'999) - 2s);
    EXPECT_EQ(ends, 0) << "a hair before 4 seconds";
    advance(1ns);
    EXPECT_EQ(ends, 1) << "at 4.0 seconds";
    EXPECT_DOUBLE_EQ(clock.left(), 0.0);
    EXPECT_FALSE(clock.isRunning());

    advance(10s);
    EXPECT_EQ(ends, 1);
}

TEST_F(CountdownClockTest, pausingKeepsWhatWasSpentAndResumesFromThere)
{
    start(4, 0);
    advance(3s);
    clock.setPaused(true); // the pointer comes over the message
    advance(10s);
    EXPECT_EQ(ends, 0);
    EXPECT_NEAR(clock.spent(), 3.0, 1e-9);
    EXPECT_NEAR(clock.left(), 0.25, 1e-9);

    clock.setPaused(false); // and leaves it
    advance(900ms);
    EXPECT_EQ(ends, 0);
    advance(150ms);
    EXPECT_EQ(ends, 1) << "about one second after the pointer left";
}

TEST_F(CountdownClockTest, stoppingEndsNothing)
{
    start(4, 0);
    advance(1s);
    clock.stop();
    advance(10s);
    EXPECT_EQ(ends, 0);
}

// A message made as already shown counts down the rest of its time; one with no time left,
// or none at all, ends on the next turn without dividing by its lifetime.
TEST_F(CountdownClockTest, aMessageShownBeforeOrWithNoTimeStillEnds)
{
    const struct {
        double lifetime;
        double shownFor;
        double leftAtStart;
        Scheduler::Duration endsAfter;
    } cases[] = {
        {4, 1, 0.75, 3s}, {4, 3.5, 0.125, 500ms}, {4, 4, 0, 0s},  {4, 9, 0, 0s},
        {0, 0, 0, 0s},    {0, 2, 0, 0s},          {-1, 0, 0, 0s},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(testing::Message() << example.lifetime << " s shown for " << example.shownFor << " s");
        CountdownClock fresh(desktop.time());
        int ended = 0;
        fresh.start(example.lifetime, example.shownFor, [&] { ++ended; });
        EXPECT_DOUBLE_EQ(fresh.left(), example.leftAtStart);
        EXPECT_FALSE(std::isnan(fresh.left()));
        EXPECT_EQ(ended, 0) << "never inline";
        if (example.endsAfter > 0s) {
            advance(example.endsAfter - 1ms);
            EXPECT_EQ(ended, 0);
            advance(1ms);
        } else {
            settle();
        }
        EXPECT_EQ(ended, 1);
        advance(5s);
        EXPECT_EQ(ended, 1);
    }
}

} // namespace
} // namespace quorvel::test
