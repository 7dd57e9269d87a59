#include "services/usage_notes.h"
#include "platform/test_run.h"
#include "support/sim_desktop_test.h"

#include <QtConcurrent/qtconcurrentrun.h>

namespace quorvel::test {
namespace {

class UsageNotesTest : public SimDesktopTest {
protected:
    ScopedTestRun outsideTheTestRunner{false};
    int sendsStarted = 0;
    UsageNotes notes{desktop.scheduler()};

    void SetUp() override
    {
        notes.setShareUsage(true);
        notes.setStartSending([this] { ++sendsStarted; });
    }

    void trackSome(int count)
    {
        for (int i = 0; i < count; ++i)
            notes.track(QStringLiteral("action_run"), {{QStringLiteral("n"), i}});
    }
};

TEST_F(UsageNotesTest, aNoteHoldsItsEventTimeAndProperties)
{
    advance(90500ms); // the clock starts at 09:00:00 UTC; fractions of a second are dropped
    notes.track(QStringLiteral("paste_result"),
                {{QStringLiteral("result"), QStringLiteral("sent")}, {QStringLiteral("launched"), false}});
    notes.track(QStringLiteral("app_opened"));

    const QList<QVariantMap> expected = {
        {{QStringLiteral("e"), QStringLiteral("paste_result")},
         {QStringLiteral("t"), QStringLiteral("2026-03-02T09:01:30Z")},
         {QStringLiteral("p"),
          QVariantMap{{QStringLiteral("result"), QStringLiteral("sent")}, {QStringLiteral("launched"), false}}}},
        {{QStringLiteral("e"), QStringLiteral("app_opened")},
         {QStringLiteral("t"), QStringLiteral("2026-03-02T09:01:30Z")},
         {QStringLiteral("p"), QVariantMap{}}},
    };
    EXPECT_EQ(notes.waiting(), expected);
}

TEST_F(UsageNotesTest, recordsOnlyWhileSharingIsOnAndOutsideTheTestRunner)
{
    notes.setShareUsage(false);
    notes.track(QStringLiteral("action_run"));
    EXPECT_TRUE(notes.waiting().isEmpty());

    notes.setShareUsage(true);
    {
        ScopedTestRun underTheTestRunner(true);
        notes.track(QStringLiteral("action_run"));
    }
    EXPECT_TRUE(notes.waiting().isEmpty());

    UsageNotes unwired(desktop.scheduler());
    unwired.track(QStringLiteral("action_run"));
    EXPECT_TRUE(unwired.waiting().isEmpty()) << "nothing is recorded before the setting can be read";

    notes.track(QStringLiteral("action_run"));
    EXPECT_EQ(notes.waiting().size(), 1);
}

TEST_F(UsageNotesTest, theThirtiethWaitingNoteStartsSendingAndSendingTakesThemAll)
{
    notes.setStartSending([this] {
        ++sendsStarted;
        EXPECT_EQ(notes.takeAll().size(), 30);
    });
    trackSome(29);
    EXPECT_EQ(sendsStarted, 0);
    trackSome(1);
    EXPECT_EQ(sendsStarted, 1);
    EXPECT_TRUE(notes.waiting().isEmpty());
}

TEST_F(UsageNotesTest, whileNotesStillWaitEveryFurtherNoteStartsSendingAgain)
{
    trackSome(31);
    EXPECT_EQ(sendsStarted, 2);
    EXPECT_EQ(notes.waiting().size(), 31);
}

TEST_F(UsageNotesTest, clearingOrTurningSharingOffDropsWhatWaits)
{
    trackSome(12);
    notes.clear();
    EXPECT_TRUE(notes.waiting().isEmpty());
    EXPECT_TRUE(notes.takeAll().isEmpty());

    trackSome(12);
    notes.setShareUsage(false);
    EXPECT_TRUE(notes.takeAll().isEmpty());
    notes.setShareUsage(true);
    trackSome(1);
    EXPECT_EQ(notes.takeAll().size(), 1) << "turning sharing on again starts from an empty queue";
}

TEST_F(UsageNotesTest, theSwitchTurnedOffWhileOtherThreadsTrackLeavesNothingBehind)
{
    notes.setStartSending({});
    QList<QFuture<void>> trackers;
    for (int thread = 0; thread < 4; ++thread)
        trackers << QtConcurrent::run([this] { trackSome(200); });
    notes.setShareUsage(false);
    for (auto& tracker : trackers)
        tracker.waitForFinished();
    EXPECT_TRUE(notes.waiting().isEmpty()) << "a note recorded after the switch went off";
}

TEST_F(UsageNotesTest, notesTrackedFromManyThreadsAreAllKept)
{
    notes.setStartSending({});
    QList<QFuture<void>> trackers;
    for (int thread = 0; thread < 8; ++thread)
        trackers << QtConcurrent::run([this] { trackSome(50); });
    for (auto& tracker : trackers)
        tracker.waitForFinished();
    EXPECT_EQ(notes.takeAll().size(), 400);
}

} // namespace
} // namespace quorvel::test
