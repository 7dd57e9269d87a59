#include "platform/qt/qt_scheduler.h"
#include "support/sim_desktop_test.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <vector>

namespace quorvel::test {
namespace {

class VirtualSchedulerTest : public SimDesktopTest {
protected:
    Scheduler& scheduler() { return desktop.scheduler(); }
    std::vector<QString> ran;
    auto note(const char* name)
    {
        return [this, name] { ran.push_back(QString::fromLatin1(name)); };
    }
};

TEST_F(VirtualSchedulerTest, twoSecondWaitCompletesWhenTimeIsAdvancedWithoutSleeping)
{
    QElapsedTimer real;
    real.start();
    bool done = false;
    scheduler().after(2s, [&] { done = true; });

    advance(1999ms);
    EXPECT_FALSE(done);
    advance(1ms);
    EXPECT_TRUE(done);
    EXPECT_EQ(scheduler().now(), 2s);
    EXPECT_LT(real.elapsed(), 1000);
}

TEST_F(VirtualSchedulerTest, runsInOrderOfDueTimeThenOfScheduling)
{
    scheduler().after(30ms, note("c"));
    scheduler().after(10ms, note("a"));
    scheduler().after(30ms, note("d"));
    scheduler().after(10ms, note("b"));
    scheduler().after(0ms, note("now"));

    advance(100ms);
    EXPECT_EQ(ran,
              (std::vector<QString>{QStringLiteral("now"), QStringLiteral("a"), QStringLiteral("b"),
                                    QStringLiteral("c"), QStringLiteral("d")}));
}

TEST_F(VirtualSchedulerTest, zeroDelayNeverRunsInline)
{
    scheduler().after(0ms, note("later"));
    EXPECT_TRUE(ran.empty());
    settle();
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(VirtualSchedulerTest, workRunsAtItsOwnDueTime)
{
    Scheduler::Duration seen{};
    scheduler().after(250ms, [&] { seen = scheduler().now(); });
    advance(1s);
    EXPECT_EQ(seen, 250ms);
    EXPECT_EQ(scheduler().now(), 1s);
}

TEST_F(VirtualSchedulerTest, workScheduledByWorkRunsInTheSameAdvanceWhenDue)
{
    scheduler().after(100ms, [&] {
        ran.push_back(QStringLiteral("first"));
        scheduler().after(100ms, note("second")); // due at 200 ms
        scheduler().after(900ms, note("too late")); // due at 1000 ms
    });
    scheduler().after(150ms, note("between"));

    advance(500ms);
    EXPECT_EQ(ran,
              (std::vector<QString>{QStringLiteral("first"), QStringLiteral("between"), QStringLiteral("second")}));
    advance(500ms);
    EXPECT_EQ(ran.back(), QStringLiteral("too late"));
}

TEST_F(VirtualSchedulerTest, cancelledWorkNeverRunsAndCancellingTwiceIsHarmless)
{
    const auto id = scheduler().after(10ms, note("cancelled"));
    scheduler().after(20ms, note("kept"));
    EXPECT_TRUE(scheduler().isPending(id));
    scheduler().cancel(id);
    scheduler().cancel(id);
    EXPECT_FALSE(scheduler().isPending(id));

    advance(1s);
    EXPECT_EQ(ran, std::vector<QString>{QStringLiteral("kept")});
}

TEST_F(VirtualSchedulerTest, workCanCancelLaterWork)
{
    Scheduler::TimerId victim = 0;
    scheduler().after(10ms, [&] { scheduler().cancel(victim); });
    victim = scheduler().after(20ms, note("victim"));
    advance(1s);
    EXPECT_TRUE(ran.empty());
}

TEST_F(VirtualSchedulerTest, contextBoundWorkIsDroppedWithItsContext)
{
    auto context = std::make_unique<QObject>();
    scheduler().after(10ms, context.get(), note("dropped"));
    context.reset();
    advance(1s);
    EXPECT_TRUE(ran.empty());
}

TEST_F(VirtualSchedulerTest, scopedTimerCancelsWhenDestroyedOrRestarted)
{
    {
        ScopedTimer timer;
        timer.start(scheduler(), 10ms, note("destroyed"));
        EXPECT_TRUE(timer.isActive());
    }
    ScopedTimer restarted;
    restarted.start(scheduler(), 10ms, note("replaced"));
    restarted.start(scheduler(), 20ms, note("restarted"));
    advance(1s);
    EXPECT_EQ(ran, std::vector<QString>{QStringLiteral("restarted")});
    EXPECT_FALSE(restarted.isActive());
}

TEST_F(VirtualSchedulerTest, wallClockMovesWithVirtualTime)
{
    const QDateTime start = scheduler().currentDateTime();
    advance(90s);
    EXPECT_EQ(start.secsTo(scheduler().currentDateTime()), 90);
    const QDateTime moved(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC);
    desktop.time().setCurrentDateTime(moved);
    advance(1s);
    EXPECT_EQ(scheduler().currentDateTime(), moved.addSecs(1));
}

TEST(QtSchedulerTest, runsZeroDelayWorkOnALaterTurnOfTheEventLoop)
{
    QtScheduler scheduler;
    int runs = 0;
    const auto cancelled = scheduler.after(0ms, [&] { runs += 100; });
    scheduler.after(0ms, [&] { ++runs; });
    scheduler.cancel(cancelled);
    EXPECT_EQ(runs, 0);
    for (int turn = 0; turn < 50 && runs == 0; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(runs, 1);
}

} // namespace
} // namespace quorvel::test
