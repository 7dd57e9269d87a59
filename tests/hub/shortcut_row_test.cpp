// The shortcut row over a hotkey centre on the simulated desktop, and what its field shows.

#include "hub/settings/shortcut_recorder.h"
#include "hub/settings/shortcut_row_model.h"

#include "input/hotkey_center.h"
#include "model/settings/preferences.h"
#include "model/settings/raw_value.h"
#include "support/sim_desktop_test.h"

namespace quorvel::test {
namespace {

constexpr quint32 rowCtrlShift = modifierMask::command | modifierMask::shift;

class ShortcutRowTest : public SimDesktopTest {
protected:
    Preferences preferences{desktop.defaults(), desktop.appearance()};
    std::unique_ptr<HotkeyCenter> center;

    ShortcutRowTest() { reload(); }

    // A new centre from what the store holds, as at the next start.
    HotkeyCenter& reload()
    {
        center = std::make_unique<HotkeyCenter>(HotkeyCenter::Services{desktop.hotKeys(), preferences,
                                                                       desktop.defaults(), desktop.systemShortcuts(),
                                                                       desktop.workspace(), desktop.scheduler()});
        center->installHandler();
        center->registerAll();
        return *center;
    }

    QString capOf(const ShortcutRowModel& row) const
    {
        return shortcutFieldText::cap(false, 0, row.current(), desktop.keyboard());
    }
};

TEST_F(ShortcutRowTest, theFieldShowsThePromptTheHeldModifiersOrTheShortcut)
{
    struct Case {
        bool recording;
        quint64 held;
        std::optional<Shortcut> value;
        QString text;
    };
    const QList<Case> cases{
        {true, 0, Shortcut{19, rowCtrlShift}, QStringLiteral("Press keys…")},
        {true, keyFlag::command | keyFlag::shift, std::nullopt, QStringLiteral("Ctrl+Shift+…")},
        {false, keyFlag::command, Shortcut{19, rowCtrlShift}, QStringLiteral("Ctrl+Shift+2")},
        {false, 0, std::nullopt, QStringLiteral("None")},
    };
    for (const Case& example : cases)
        EXPECT_EQ(shortcutFieldText::cap(example.recording, example.held, example.value, desktop.keyboard()),
                  example.text);
    EXPECT_EQ(shortcutFieldText::accessibleName(QStringLiteral("Capture an area"), std::nullopt, desktop.keyboard()),
              QStringLiteral("Capture an area: None"));
    EXPECT_EQ(shortcutFieldText::toggleTitle(true), QStringLiteral("Cancel"));
    EXPECT_EQ(shortcutFieldText::toggleTitle(false), QStringLiteral("Change"));
}

TEST_F(ShortcutRowTest, resetIsOfferedWhileTheShortcutDiffersFromTheDefault)
{
    struct Case {
        AppAction action;
        std::optional<Shortcut> shortcut;
        bool showsReset;
    };
    const QList<Case> cases{
        {AppAction::screenshot, Shortcut{19, rowCtrlShift}, false},
        {AppAction::screenshot, Shortcut{96, 0}, true},
        {AppAction::screenshot, std::nullopt, true},
        {AppAction::screenshotMarkup, Shortcut{19, rowCtrlShift | modifierMask::option}, false},
        {AppAction::clipboard, std::nullopt, false},
        {AppAction::clipboard, Shortcut{97, 0}, true},
    };
    for (const Case& example : cases) {
        SCOPED_TRACE(rawValue(example.action).toStdString());
        ShortcutRowModel row(example.action, *center);
        ASSERT_EQ(row.change(example.shortcut), std::nullopt);
        EXPECT_EQ(row.showsReset(), example.showsReset);
        row.reset();
        EXPECT_EQ(row.current(), HotkeyCenter::defaultShortcut(example.action));
        EXPECT_FALSE(row.showsReset());
    }
}

TEST_F(ShortcutRowTest, aClearedShortcutStaysClearedAfterAReloadAndResetRestoresTheDefault)
{
    {
        ShortcutRowModel row(AppAction::palette, *center);
        ASSERT_EQ(row.change(std::nullopt), std::nullopt);
    }
    ShortcutRowModel row(AppAction::palette, reload());
    EXPECT_EQ(row.current(), std::nullopt);
    EXPECT_EQ(capOf(row), QStringLiteral("None"));
    EXPECT_TRUE(row.showsReset());

    row.reset();
    EXPECT_EQ(capOf(row), QStringLiteral("Ctrl+Shift+1"));
    EXPECT_FALSE(row.showsReset());
    EXPECT_TRUE(desktop.hotKeyRegistry().press(18, rowCtrlShift)) << "the restored default is registered";
}

TEST_F(ShortcutRowTest, theRowsMessageComesFromItsRefusalsAndGoesWithACancelOrAnyChange)
{
    ShortcutRowModel row(AppAction::screenshot, *center);
    const ShortcutProblem taken = ShortcutProblem::of(ShortcutProblem::Kind::takenByAnotherApp);
    EXPECT_EQ(row.message(std::nullopt), std::nullopt);
    EXPECT_EQ(row.message(taken), taken.message()) << "the page's problem shows while the row has none";

    EXPECT_EQ(row.change(Shortcut{18, rowCtrlShift}), ShortcutProblem::usedBy(AppAction::palette));
    EXPECT_EQ(row.message(taken), ShortcutProblem::usedBy(AppAction::palette).message());
    EXPECT_EQ(row.current(), (Shortcut{19, rowCtrlShift})) << "a refusal changes nothing";
    row.cancelled();
    EXPECT_EQ(row.message(std::nullopt), std::nullopt);

    row.change(Shortcut{0, modifierMask::option});
    ASSERT_TRUE(row.message(std::nullopt));
    ShortcutRowModel other(AppAction::clipboard, *center);
    other.change(Shortcut{97, 0});
    EXPECT_EQ(row.message(std::nullopt), std::nullopt) << "any change of the stored shortcuts clears it";

    row.change(Shortcut{0, modifierMask::option});
    row.change(Shortcut{98, 0});
    EXPECT_EQ(row.message(std::nullopt), std::nullopt) << "an accepted change clears it";
}

} // namespace
} // namespace quorvel::test
