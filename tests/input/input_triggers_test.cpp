#include "input/hold_to_dictate.h"
#include "input/hotkey_center.h"
#include "input/mic_level.h"
#include "input/mouse_trigger.h"
#include "input/settings_triggers.h"
#include "model/settings/preferences.h"
#include "support/sim_desktop_test.h"

#include <QSignalSpy>

namespace quorvel::test {
namespace {

using Kind = EventTaps::EventKind;

EventTaps::Event mouse(Kind kind, int button)
{
    EventTaps::Event event;
    event.kind = kind;
    event.buttonNumber = button;
    event.location = QPointF(40, 100);
    return event;
}

EventTaps::Event key(Kind kind, std::uint16_t keyCode)
{
    EventTaps::Event event;
    event.kind = kind;
    event.keyCode = keyCode;
    return event;
}

CustomAction workflow(const QString& name, std::optional<Shortcut> shortcut)
{
    CustomAction made;
    made.id = QUuid::createUuid();
    made.name = name;
    made.shortcut = shortcut;
    return made;
}

const Shortcut commandOption1{18, modifierMask::command | modifierMask::option};
const Shortcut commandOption2{19, modifierMask::command | modifierMask::option};

// The input triggers wired to the settings as the application shell wires them.
class InputTriggersTest : public SimDesktopTest {
protected:
    sim::SimEventTaps& taps() { return desktop.inputTaps(); }

    Preferences preferences{desktop.defaults(), desktop.appearance()};
    SettingsEffects effects{preferences, desktop.appearance()};
    MouseTrigger mouseTrigger{desktop.eventTaps(), desktop.accessibility()};
    HoldToDictate holdToDictate{desktop.eventTaps(), desktop.accessibility(), preferences};
    HotkeyCenter hotkeyCenter{{desktop.hotKeys(), preferences, desktop.defaults(), desktop.systemShortcuts(),
                               desktop.workspace(), desktop.scheduler()}};

    void SetUp() override
    {
        SettingsEffects::Hooks hooks;
        connectInputTriggers(hooks, mouseTrigger, holdToDictate, hotkeyCenter);
        effects.setHooks(hooks);
    }

    void trust(bool granted)
    {
        desktop.privacy().setStatus(Permissions::Pane::accessibility,
                                    granted ? Permissions::Status::granted : Permissions::Status::denied);
    }
};

TEST_F(InputTriggersTest, theSideButtonSettingStartsAndStopsTheTrigger)
{
    preferences.setMouseButton(3);
    EXPECT_EQ(mouseTrigger.button(), 3);
    EXPECT_FALSE(mouseTrigger.isRunning()) << "no tap without the Accessibility permission";

    trust(true);
    preferences.setMouseButton(3);
    ASSERT_TRUE(mouseTrigger.isRunning());
    ASSERT_EQ(taps().taps().size(), 1);
    EXPECT_EQ(taps().taps().first().options.placement, EventTaps::Placement::head);
    EXPECT_FALSE(taps().taps().first().options.listenOnly);

    preferences.setMouseButton(4);
    EXPECT_EQ(taps().taps().size(), 1) << "a running trigger keeps its tap and takes the new button";
    EXPECT_EQ(mouseTrigger.button(), 4);

    preferences.setMouseButton(0);
    EXPECT_FALSE(mouseTrigger.isRunning());
    EXPECT_TRUE(taps().taps().isEmpty());
}

TEST_F(InputTriggersTest, onlyTheChosenButtonIsTakenFromTheApplications)
{
    trust(true);
    preferences.setMouseButton(4);
    QSignalSpy events(&mouseTrigger, &MouseTrigger::buttonEvent);

    EXPECT_FALSE(taps().post(mouse(Kind::otherMouseDown, 4)));
    EXPECT_FALSE(taps().post(mouse(Kind::otherMouseDragged, 4)));
    EXPECT_TRUE(taps().post(mouse(Kind::otherMouseDown, 3)));
    EXPECT_EQ(events.count(), 0) << "handed on after the tap returns";
    settle();
    ASSERT_EQ(events.count(), 2);
    EXPECT_EQ(events.at(1).at(0).value<Kind>(), Kind::otherMouseDragged);
    EXPECT_EQ(events.at(1).at(1).toPointF(), QPointF(40, 100));

    taps().setRefusesTaps(true);
    preferences.setMouseButton(0);
    preferences.setMouseButton(4);
    EXPECT_FALSE(mouseTrigger.isRunning()) << "a desktop that gives no tap";
}

TEST_F(InputTriggersTest, theHeldKeyFollowsItsSettingsAndOnlyListens)
{
    trust(true);
    holdToDictate.refresh(); // as at launch: right Command by default
    ASSERT_TRUE(holdToDictate.isRunning());
    EXPECT_EQ(holdToDictate.key(), 54);
    EXPECT_TRUE(taps().taps().first().options.listenOnly);
    QSignalSpy seen(&holdToDictate, &HoldToDictate::inputSeen);
    EXPECT_TRUE(taps().post(key(Kind::flagsChanged, 54)));
    EXPECT_TRUE(taps().post(mouse(Kind::leftMouseDown, 0)));
    settle();
    EXPECT_EQ(seen.count(), 2);

    preferences.setDictationKeyToggles(true);
    EXPECT_TRUE(holdToDictate.tapToToggle());
    preferences.setHoldToDictateKey(105);
    EXPECT_EQ(holdToDictate.key(), 105) << "a running trigger takes the new key at once";
    EXPECT_EQ(taps().taps().size(), 1);

    preferences.setHoldToDictateDelay(0.8);
    preferences.setHoldToDictateKey(0);
    EXPECT_FALSE(holdToDictate.isRunning());

    trust(false);
    preferences.setHoldToDictateKey(61);
    EXPECT_FALSE(holdToDictate.isRunning());
}

TEST_F(InputTriggersTest, workflowHotkeysFollowTheListOnceTheHandlerIsInstalled)
{
    const CustomAction first = workflow(QStringLiteral("First"), commandOption1);
    const CustomAction plain = workflow(QStringLiteral("No shortcut"), std::nullopt);
    const CustomAction third = workflow(QStringLiteral("Third"), commandOption2);
    preferences.setCustomActions({first, plain, third});
    EXPECT_TRUE(desktop.hotKeyRegistry().registered().isEmpty()) << "nothing before the handler exists";

    hotkeyCenter.installHandler();
    hotkeyCenter.registerWorkflowShortcuts();
    using Registered = QMap<HotKeys::HotKeyId, sim::SimHotKeys::Combination>;
    EXPECT_EQ(desktop.hotKeyRegistry().registered(),
              (Registered{{1000, {18, commandOption1.modifiers}}, {1002, {19, commandOption2.modifiers}}}));

    QList<QUuid> pressed;
    hotkeyCenter.onCustom = [&](const CustomAction& workflow) { pressed.append(workflow.id); };
    desktop.hotKeyRegistry().press(19, commandOption2.modifiers);
    settle();
    EXPECT_EQ(pressed, QList<QUuid>{third.id});

    // Moving a workflow registers them all again under their new positions.
    preferences.setCustomActions({third, first, plain});
    EXPECT_EQ(desktop.hotKeyRegistry().registered(),
              (Registered{{1000, {19, commandOption2.modifiers}}, {1001, {18, commandOption1.modifiers}}}));

    // A combination another application holds is refused and noted.
    desktop.hotKeyRegistry().holdElsewhere(20, modifierMask::control);
    CustomAction taken = plain;
    taken.shortcut = Shortcut{20, modifierMask::control};
    preferences.setCustomActions({third, first, taken});
    EXPECT_EQ(hotkeyCenter.failedCustom(), QSet<QUuid>{plain.id});
    EXPECT_EQ(desktop.hotKeyRegistry().registered().size(), 2);
}

TEST(MicLevelTest, aRiseShowsAtOnceAndAFallEasesOff)
{
    MicLevel meter;
    ASSERT_EQ(meter.history(), QList<float>(32, 0.0f));
    QSignalSpy changed(&meter, &MicLevel::historyChanged);

    meter.push(0.2f);
    meter.push(0.5f);
    meter.push(0.0f);
    EXPECT_FLOAT_EQ(meter.current(), 0.36f);
    const QList<float> history = meter.history();
    ASSERT_EQ(history.size(), 32);
    EXPECT_FLOAT_EQ(history.at(29), 0.2f);
    EXPECT_FLOAT_EQ(history.at(30), 0.5f);
    EXPECT_FLOAT_EQ(history.at(31), 0.36f);
    EXPECT_EQ(history.at(28), 0.0f);
    EXPECT_EQ(changed.count(), 3);

    for (int i = 0; i < 40; ++i)
        meter.push(1.0f);
    EXPECT_EQ(meter.history(), QList<float>(32, 1.0f));

    meter.reset();
    EXPECT_EQ(meter.current(), 1.0f) << "the reset happens on a later turn";
    QCoreApplication::processEvents();
    EXPECT_EQ(meter.current(), 0.0f);
    EXPECT_EQ(meter.history(), QList<float>(32, 0.0f));
}

} // namespace
} // namespace quorvel::test
