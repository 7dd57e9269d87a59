#include "delivery/key_strokes.h"
#include "key_timeline.h"
#include "platform/key_codes.h"
#include "support/sim_desktop_test.h"

namespace quorvel::test {
namespace {

using strokeKey::command;
using strokeKey::shift;
constexpr quint64 cmd = keyFlag::command;
constexpr quint64 cmdShift = keyFlag::command | keyFlag::shift;

class KeyStrokesTest : public SimDesktopTest {
protected:
    KeyStrokes strokes{desktop.eventPoster(), desktop.scheduler()};
};

TEST_F(KeyStrokesTest, PasteIsTimedAndCommandGoesUpWithoutFlags)
{
    struct Case {
        bool terminal;
        QList<TimedKey> keys;
    };
    const Case cases[] = {
        {false,
         {{0, true, command, cmd},
          {20, true, strokeKey::v, cmd},
          {50, false, strokeKey::v, cmd},
          {70, false, command, 0}}},
        // A terminal pastes with Ctrl+Shift+V; Shift is let go before Ctrl.
        {true,
         {{0, true, command, cmd},
          {0, true, shift, cmdShift},
          {20, true, strokeKey::v, cmdShift},
          {50, false, strokeKey::v, cmdShift},
          {70, false, shift, cmd},
          {70, false, command, 0}}},
    };
    for (const auto& c : cases) {
        sim::SimDesktop fresh;
        KeyStrokes keys(fresh.eventPoster(), fresh.scheduler());
        int doneCount = 0;
        qint64 doneAt = -1;
        const auto timeline = keyTimeline(fresh, 200ms, [&] {
            keys.pressPaste(c.terminal, [&] {
                ++doneCount;
                doneAt = std::chrono::duration_cast<std::chrono::milliseconds>(fresh.time().now()).count();
            });
        });
        EXPECT_EQ(timeline, c.keys) << "terminal " << c.terminal;
        EXPECT_EQ(doneCount, 1);
        EXPECT_EQ(doneAt, 70);
    }
}

TEST(Chords, FollowTheTarget)
{
    EXPECT_EQ(pasteChord(false), (Chord{strokeKey::v, cmd}));
    EXPECT_EQ(pasteChord(true), (Chord{strokeKey::v, cmdShift}));
    EXPECT_EQ(copyChord(false), (Chord{strokeKey::c, cmd}));
    EXPECT_EQ(copyChord(true), (Chord{strokeKey::c, cmdShift}));
}

TEST_F(KeyStrokesTest, UndoPressesEachTime80MsApart)
{
    std::optional<bool> result;
    const auto keys = keyTimeline(desktop, 400ms, [&] { strokes.undoPastes(3, false, [&](bool ok) { result = ok; }); });
    const QList<TimedKey> expected = {
        {0, true, strokeKey::z, cmd},   {0, false, strokeKey::z, cmd},  {80, true, strokeKey::z, cmd},
        {80, false, strokeKey::z, cmd}, {160, true, strokeKey::z, cmd}, {160, false, strokeKey::z, cmd},
    };
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(result, true);
}

TEST_F(KeyStrokesTest, UndoNeverGoesIntoATerminalAndZeroPressesSucceed)
{
    std::optional<bool> terminal, none;
    EXPECT_TRUE(keyTimeline(desktop, 300ms, [&] {
                    strokes.undoPastes(2, true, [&](bool ok) { terminal = ok; });
                    strokes.undoPastes(0, false, [&](bool ok) { none = ok; });
                }).isEmpty());
    EXPECT_EQ(terminal, false);
    EXPECT_EQ(none, true);
}

TEST_F(KeyStrokesTest, HeldModifiersAreReadFromTheKeyboard)
{
    EXPECT_EQ(desktop.eventPoster().heldModifierFlags(), 0u);
    desktop.syntheticInput().holdModifiers(keyFlag::command | keyFlag::option);
    EXPECT_EQ(desktop.eventPoster().heldModifierFlags(), keyFlag::command | keyFlag::option);
}

} // namespace
} // namespace quorvel::test
