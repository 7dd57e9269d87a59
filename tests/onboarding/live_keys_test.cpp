#include "onboarding/live_keys.h"
#include "platform/key_codes.h"
#include "support/sim_desktop_test.h"

#include <gtest/gtest.h>

namespace {

using namespace quorvel;
using Look = LiveKeyLook;

QList<Look> looksOf(const QList<LiveKeyState>& keys)
{
    QList<Look> looks;
    for (const auto& key : keys)
        looks.append(key.look);
    return looks;
}

TEST(LiveShortcutKeys, theRingWalksOverTheModifiersNotHeldAndTheKeySinksWhenItFires)
{
    const Shortcut ctrlShift2{19, modifierMask::command | modifierMask::shift};
    const quint64 ctrl = keyFlag::command;
    const quint64 shift = keyFlag::shift;
    struct Case {
        quint64 held;
        bool done;
        bool firing;
        QList<Look> looks; // Ctrl, Shift, 2
    };
    const Case cases[] = {
        {0, false, false, {Look::next, Look::idle, Look::idle}},
        {shift, false, false, {Look::next, Look::held, Look::idle}},
        {ctrl | shift, false, false, {Look::held, Look::held, Look::next}},
        {ctrl, false, false, {Look::held, Look::next, Look::idle}},
        {0, true, false, {Look::done, Look::done, Look::done}},
        {ctrl, true, false, {Look::held, Look::done, Look::done}},
        {ctrl | shift, true, true, {Look::held, Look::held, Look::held}},
        // Caps Lock is no modifier of the shortcut.
        {keyFlag::capsLock, false, false, {Look::next, Look::idle, Look::idle}},
    };
    for (const Case& entry : cases) {
        const auto keys = liveShortcutKeys(ctrlShift2, QStringLiteral("2"), entry.held, entry.done, entry.firing);
        ASSERT_EQ(keys.size(), 3);
        EXPECT_EQ(keys[0].label, QStringLiteral("Ctrl"));
        EXPECT_EQ(keys[1].label, QStringLiteral("Shift"));
        EXPECT_EQ(keys[2].label, QStringLiteral("2"));
        EXPECT_EQ(looksOf(keys), entry.looks) << "held " << entry.held << " done " << entry.done;
    }

    const Shortcut f5{96, 0};
    EXPECT_EQ(liveShortcutKeys(f5, QStringLiteral("F5"), 0, false, false),
              (QList<LiveKeyState>{{QStringLiteral("F5"), Look::next}}))
        << "a key without modifiers waits with the ring";
    EXPECT_EQ(looksOf(liveShortcutKeys(f5, QStringLiteral("F5"), 0, false, true)), QList<Look>{Look::held});
}

TEST(LiveShortcutKeys, onlyTheKeyToPressNextBreathesAndOnlyWhileMotionIsAllowed)
{
    const Shortcut superAlt{0, modifierMask::control | modifierMask::option};
    LiveKey key(QStringLiteral("S"), Look::next, 24, false);
    EXPECT_FALSE(key.isBreathing()) << "a key not on screen keeps the ring still";
    key.show();
    EXPECT_TRUE(key.isBreathing());
    key.hide();
    EXPECT_FALSE(key.isBreathing()) << "a hidden key wakes for nothing";
    key.show();
    key.setLook(Look::held);
    EXPECT_FALSE(key.isBreathing());
    LiveKey still(QStringLiteral("S"), Look::next, 24, true);
    still.show();
    EXPECT_FALSE(still.isBreathing()) << "with reduce motion the ring stays still";
    EXPECT_EQ(liveShortcutKeys(superAlt, QStringLiteral("A"), keyFlag::control, false, false)[1].look, Look::next)
        << "Super is held, so Alt is next";
}

using LiveShortcutRow = quorvel::test::SimDesktopTest;

TEST_F(LiveShortcutRow, itsCapsShowTheLinuxKeysAndFollowWhatIsHeld)
{
    LiveShortcutKeys row(Shortcut{19, modifierMask::command | modifierMask::shift}, desktop.keyboard(), 24, true);
    const auto looks = [&row] {
        QList<Look> shown;
        for (const LiveKey* key : row.keys())
            shown.append(key->look());
        return shown;
    };
    QStringList labels;
    for (const LiveKey* key : row.keys())
        labels.append(key->accessibleName());
    EXPECT_EQ(labels, QStringList({QStringLiteral("Ctrl"), QStringLiteral("Shift"), QStringLiteral("2")}));
    EXPECT_EQ(looks(), (QList<Look>{Look::next, Look::idle, Look::idle}));
    row.show(keyFlag::shift, false, false);
    EXPECT_EQ(looks(), (QList<Look>{Look::next, Look::held, Look::idle}));
    row.show(0, true, true);
    EXPECT_EQ(looks(), (QList<Look>{Look::done, Look::done, Look::held}));
}

TEST(PromptText, wordsThatNameKeysOrNumbersAreKeyWords)
{
    struct Case {
        QString word;
        bool isKey;
    };
    const Case cases[] = {
        {QStringLiteral("Press"), false},    {QStringLiteral("S"), false},
        {QStringLiteral("now."), false},     {QStringLiteral("2"), true},
        {QStringLiteral("Alt+Space"), true}, {QStringLiteral("Ctrl+Shift+1"), true},
        {QStringLiteral("Ctrl"), true},      {QStringLiteral("Shift."), true},
        {QStringLiteral("F5"), true},        {QStringLiteral("shortcut"), false},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(promptWords(entry.word), (QList<PromptWord>{{entry.word, entry.isKey}})) << entry.word.toStdString();

    EXPECT_EQ(promptWords(QStringLiteral("Press  Ctrl+Shift+1   now.")),
              (QList<PromptWord>{{QStringLiteral("Press"), false},
                                 {QStringLiteral("Ctrl+Shift+1"), true},
                                 {QStringLiteral("now."), false}}))
        << "runs of spaces give no empty words";
}

} // namespace
