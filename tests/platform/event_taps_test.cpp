#include "support/sim_desktop_test.h"

#include <QSignalSpy>

namespace quorvel::test {
namespace {

using EventKind = EventTaps::EventKind;
using Verdict = EventTaps::Verdict;

EventTaps::Event event(EventKind kind)
{
    EventTaps::Event made;
    made.kind = kind;
    return made;
}

class SimInputTapsTest : public SimDesktopTest {
protected:
    sim::SimEventTaps& taps() { return desktop.inputTaps(); }
    QStringList seen;

    EventTaps::TapId tap(const QString& name, EventTaps::Placement placement, bool listenOnly, Verdict verdict)
    {
        const auto id = taps().createTap({{EventKind::otherMouseDown}, placement, listenOnly}, [=, this](const auto&) {
            seen << name;
            return verdict;
        });
        taps().setEnabled(*id, true);
        return *id;
    }
};

TEST_F(SimInputTapsTest, headTapsSeeEventsFirstAndOnlyATapThatMaySwallowCan)
{
    tap(QStringLiteral("listener"), EventTaps::Placement::tail, true, Verdict::swallow);
    const auto swallower = tap(QStringLiteral("swallower"), EventTaps::Placement::head, false, Verdict::swallow);
    tap(QStringLiteral("late"), EventTaps::Placement::tail, false, Verdict::pass);

    EXPECT_FALSE(taps().post(event(EventKind::otherMouseDown)));
    EXPECT_EQ(seen, QStringList{QStringLiteral("swallower")});
    EXPECT_TRUE(taps().post(event(EventKind::otherMouseUp))) << "a kind no tap asked for";

    seen.clear();
    taps().setEnabled(swallower, false);
    EXPECT_TRUE(taps().post(event(EventKind::otherMouseDown)));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("listener"), QStringLiteral("late")}));

    taps().removeTap(swallower);
    taps().setRefusesTaps(true);
    EXPECT_FALSE(taps().createTap({{EventKind::keyDown}, EventTaps::Placement::tail, true},
                                  [](const auto&) { return Verdict::pass; }));
    EXPECT_EQ(taps().taps().size(), 2);
}

TEST_F(SimInputTapsTest, aHotKeyHeldElsewhereOrTwiceIsRefused)
{
    auto& hotKeys = desktop.hotKeyRegistry();
    QSignalSpy pressed(&hotKeys, &HotKeys::pressed);
    hotKeys.holdElsewhere(19, 0x300);
    EXPECT_FALSE(hotKeys.registerHotKey(1, 19, 0x300));
    EXPECT_TRUE(hotKeys.registerHotKey(1000, 18, 0x300));
    EXPECT_FALSE(hotKeys.registerHotKey(1001, 18, 0x300));
    EXPECT_TRUE(hotKeys.registerHotKey(1000, 18, 0x300)) << "the same registration again";

    EXPECT_TRUE(hotKeys.press(18, 0x300));
    EXPECT_FALSE(hotKeys.press(18, 0x100));
    EXPECT_EQ(pressed.count(), 0) << "delivered on a later turn";
    settle();
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.first().first().toUInt(), 1000u);

    hotKeys.unregisterHotKey(1000);
    EXPECT_FALSE(hotKeys.press(18, 0x300));
}

} // namespace
} // namespace quorvel::test
