#include "input/hold_gate.h"
#include "input/hold_key_events.h"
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

using EventKind = EventTaps::EventKind;

EventTaps::Event mouse(EventKind kind, int button)
{
    EventTaps::Event event;
    event.kind = kind;
    event.buttonNumber = button;
    event.location = QPointF(40, 100);
    return event;
}

EventTaps::Event key(EventKind kind, std::uint16_t keyCode)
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
    MouseTrigger mouseTrigger{desktop.eventTaps(), desktop.accessibility(), desktop.screens()};
    HoldToDictate holdToDictate{desktop.eventTaps(), desktop.accessibility(), preferences, desktop.scheduler()};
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
    QList<AppAction> ran;
    mouseTrigger.hooks.run = [&](AppAction action) { ran.append(action); };

    EXPECT_FALSE(taps().post(mouse(EventKind::otherMouseDown, 4)));
    EXPECT_TRUE(taps().post(mouse(EventKind::otherMouseDown, 3)));
    EXPECT_TRUE(taps().post(mouse(EventKind::otherMouseUp, 3)));
    EXPECT_FALSE(taps().post(mouse(EventKind::otherMouseUp, 4)));
    EXPECT_TRUE(ran.isEmpty()) << "decided after the tap returns";
    settle();
    EXPECT_EQ(ran, QList<AppAction>{AppAction::palette});

    preferences.setMouseButton(3);
    EXPECT_TRUE(taps().post(mouse(EventKind::otherMouseDown, 4))) << "the old button works as usual again";
    EXPECT_FALSE(taps().post(mouse(EventKind::otherMouseDown, 3)));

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
    EXPECT_TRUE(taps().post(key(EventKind::flagsChanged, 54)));
    EXPECT_TRUE(taps().post(mouse(EventKind::leftMouseDown, 0)));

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

TEST(HoldGateTest, followsTheTapOrHoldTable)
{
    using State = HoldGate::State;
    using Step = HoldGate::Step;
    enum class Happens { press, interruption, release, delayElapsed, triggerStops };
    struct Case {
        State from;
        bool toggleMode;
        Happens event;
        double held;
        State to;
        Step step;
    };
    const Case cases[] = {
        {State::idle, false, Happens::press, 0, State::waiting, Step::arm},
        {State::idle, true, Happens::press, 0, State::waiting, Step::arm},
        {State::waiting, false, Happens::interruption, 0, State::idle, Step::cancel},
        {State::waiting, false, Happens::delayElapsed, 0, State::listening, Step::start},
        {State::waiting, true, Happens::delayElapsed, 0, State::waiting, Step::none},
        {State::waiting, false, Happens::release, 0.2, State::idle, Step::cancel},
        {State::waiting, true, Happens::release, 0.6, State::idle, Step::toggle},
        {State::waiting, true, Happens::release, 0.61, State::idle, Step::cancel},
        {State::listening, false, Happens::release, 3, State::idle, Step::stop},
        {State::waiting, false, Happens::triggerStops, 0, State::idle, Step::cancel},
        {State::waiting, true, Happens::triggerStops, 0, State::idle, Step::cancel},
        {State::listening, false, Happens::triggerStops, 0, State::idle, Step::stop},
        {State::idle, false, Happens::triggerStops, 0, State::idle, Step::none},
        {State::listening, false, Happens::press, 0, State::listening, Step::none},
        {State::listening, false, Happens::interruption, 0, State::listening, Step::none},
        {State::idle, false, Happens::release, 0, State::idle, Step::none},
        {State::idle, true, Happens::release, 0.1, State::idle, Step::none},
        {State::listening, false, Happens::delayElapsed, 0, State::listening, Step::none},
    };
    for (const Case& each : cases) {
        HoldGate gate{each.toggleMode, each.from};
        Step step = Step::none;
        switch (each.event) {
        case Happens::press:
            step = gate.press();
            break;
        case Happens::interruption:
            step = gate.interruption();
            break;
        case Happens::release:
            step = gate.release(each.held);
            break;
        case Happens::delayElapsed:
            step = gate.delayElapsed();
            break;
        case Happens::triggerStops:
            step = gate.settle();
            break;
        }
        const auto row = &each - cases;
        EXPECT_EQ(gate.state, each.to) << "row " << row;
        EXPECT_EQ(step, each.step) << "row " << row;
    }
}

TEST(HoldKeyEventTest, classifiesTheSessionsEventsForTheChosenKey)
{
    using Meaning = std::optional<HoldKeyEvent>;
    const Meaning none;
    struct Case {
        int key;
        EventKind kind;
        std::uint16_t keyCode;
        quint64 flags;
        bool repeat;
        Meaning expected;
    };
    const Case cases[] = {
        // right Command alone, with another modifier, let go; left Command is another key
        {54, EventKind::flagsChanged, 54, keyFlag::command, false, HoldKeyEvent::press},
        {54, EventKind::flagsChanged, 54, keyFlag::command | keyFlag::capsLock, false, HoldKeyEvent::press},
        {54, EventKind::flagsChanged, 54, keyFlag::command | keyFlag::shift, false, HoldKeyEvent::interruption},
        {54, EventKind::flagsChanged, 54, keyFlag::shift, false, HoldKeyEvent::release},
        {54, EventKind::flagsChanged, 55, keyFlag::command, false, HoldKeyEvent::interruption},
        {54, EventKind::flagsChanged, 56, keyFlag::command | keyFlag::shift, false, HoldKeyEvent::interruption},
        {54, EventKind::keyDown, 0, keyFlag::command, false, HoldKeyEvent::interruption},
        {54, EventKind::keyUp, 0, keyFlag::command, false, none},
        {54, EventKind::otherMouseDown, 0, 0, false, HoldKeyEvent::interruption},
        {63, EventKind::flagsChanged, 63, keyFlag::function | keyFlag::option, false, HoldKeyEvent::interruption},
        // F13: Fn is not looked at, Shift interrupts, repeats mean nothing
        {105, EventKind::keyDown, 105, keyFlag::function, false, HoldKeyEvent::press},
        {105, EventKind::keyDown, 105, keyFlag::shift, false, HoldKeyEvent::interruption},
        {105, EventKind::keyDown, 105, 0, true, none},
        {105, EventKind::keyUp, 105, keyFlag::shift, false, HoldKeyEvent::release},
        {105, EventKind::keyUp, 0, 0, false, none},
        {105, EventKind::keyDown, 0, 0, false, HoldKeyEvent::interruption},
        {105, EventKind::flagsChanged, 56, keyFlag::shift, false, HoldKeyEvent::interruption},
        {105, EventKind::leftMouseDown, 0, 0, false, HoldKeyEvent::interruption},
    };
    for (const Case& each : cases) {
        EventTaps::Event event = key(each.kind, each.keyCode);
        event.flags = each.flags;
        event.isRepeat = each.repeat;
        EXPECT_EQ(classifyHoldKeyEvent(each.key, event), each.expected) << "row " << (&each - cases);
    }

    EXPECT_EQ(holdKeyName(54), QStringLiteral("Right Ctrl"));
    EXPECT_EQ(holdKeyName(0), QStringLiteral("Off"));
    EXPECT_EQ(holdKeyName(80), QStringLiteral("F19"));
    EXPECT_EQ(holdKeyName(36), std::nullopt);
}

// The held key over the simulated session, with the send flow's side recorded.
class HoldToDictateTest : public InputTriggersTest {
protected:
    void SetUp() override
    {
        InputTriggersTest::SetUp();
        holdToDictate.hooks = {[this] { asked.append(QStringLiteral("start hold")); },
                               [this] { asked.append(QStringLiteral("toggle")); },
                               [this] { asked.append(QStringLiteral("stop hold")); }};
    }

    void rightCommand(bool down, quint64 otherFlags = 0)
    {
        EventTaps::Event event = key(EventKind::flagsChanged, 54);
        event.flags = otherFlags | (down ? keyFlag::command : 0);
        EXPECT_TRUE(taps().post(event)) << "the key reaches the applications";
        settle();
    }
    void hold(double seconds)
    {
        rightCommand(true);
        wait(seconds);
        rightCommand(false);
    }
    void wait(double seconds)
    {
        desktop.time().advance(std::chrono::duration_cast<Scheduler::Duration>(std::chrono::duration<double>(seconds)));
    }

    QStringList asked;
};

TEST_F(HoldToDictateTest, aHoldLongerThanTheDelayDictatesUntilLetGo)
{
    trust(true);
    holdToDictate.refresh();

    hold(0.29);
    wait(2);
    EXPECT_TRUE(asked.isEmpty()) << "a shorter hold does nothing";

    rightCommand(true);
    wait(0.31);
    EXPECT_EQ(asked, QStringList{QStringLiteral("start hold")});
    EXPECT_TRUE(taps().post(key(EventKind::keyDown, 0))) << "while listening, another key changes nothing";
    rightCommand(false);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("start hold"), QStringLiteral("stop hold")}));

    // Another key, a click or another modifier while waiting drops the pending start.
    asked.clear();
    for (const EventTaps::Event& interruption :
         {key(EventKind::keyDown, 0), mouse(EventKind::leftMouseDown, 0), key(EventKind::flagsChanged, 56)}) {
        rightCommand(true);
        taps().post(interruption);
        wait(1);
        rightCommand(false);
    }
    rightCommand(true, keyFlag::shift); // together with Shift it is no press
    wait(1);
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u',').toStdString();

    // The delay is read at each press.
    rightCommand(false);
    preferences.setHoldToDictateDelay(1.0);
    rightCommand(true);
    wait(0.5);
    EXPECT_TRUE(asked.isEmpty());
    wait(0.6);
    EXPECT_EQ(asked, QStringList{QStringLiteral("start hold")});

    // Off while dictation runs from a hold ends it.
    preferences.setHoldToDictateKey(0);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("start hold"), QStringLiteral("stop hold")}));
    EXPECT_EQ(holdToDictate.state(), HoldGate::State::idle);
}

TEST_F(HoldToDictateTest, inToggleModeShortTapsStartAndEndDictation)
{
    trust(true);
    preferences.setDictationKeyToggles(true);
    holdToDictate.refresh();

    hold(0.6);
    hold(0.1);
    hold(0.7);
    wait(2);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("toggle"), QStringLiteral("toggle")}))
        << "a longer hold neither toggles nor starts a hold";
}

TEST_F(HoldToDictateTest, startsWithinFiveSecondsOfThePermissionBeingGranted)
{
    holdToDictate.refresh();
    EXPECT_FALSE(holdToDictate.isRunning());
    wait(5);
    holdToDictate.refresh(); // a retry is pending already: no second one
    trust(true);
    wait(4.9);
    EXPECT_FALSE(holdToDictate.isRunning());
    wait(0.1);
    EXPECT_TRUE(holdToDictate.isRunning());
    hold(0.5);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("start hold"), QStringLiteral("stop hold")}));
}

TEST_F(InputTriggersTest, theSideButtonClicksForTheSendListAndDragsForAnArea)
{
    bool selectorOpens = true;
    QStringList calls;
    const auto at = [](QPointF point) { return QStringLiteral("%1,%2").arg(point.x()).arg(point.y()); };
    mouseTrigger.hooks = {
        [&](AppAction action) {
            calls.append(action == AppAction::palette          ? QStringLiteral("run palette")
                             : action == AppAction::screenshot ? QStringLiteral("run screenshot")
                                                               : QStringLiteral("run another action"));
        },
        [&] { return selectorOpens; },
        [&](QPointF point) { calls.append(QStringLiteral("begin ") + at(point)); },
        [&](QPointF point) { calls.append(QStringLiteral("continue ") + at(point)); },
        [&] { calls.append(QStringLiteral("end")); },
    };
    struct Case {
        bool selectorOpens;
        QList<std::pair<EventKind, QPointF>> gesture;
        QList<const char*> expected;
    };
    const QPointF start(100, 100);
    const Case cases[] = {
        {true, {{EventKind::otherMouseDown, start}, {EventKind::otherMouseUp, start}}, {"run palette"}},
        {true,
         {{EventKind::otherMouseDown, start},
          {EventKind::otherMouseDragged, {106, 100}},
          {EventKind::otherMouseUp, {106, 100}}},
         {"run palette"}},
        {true,
         {{EventKind::otherMouseDown, start},
          {EventKind::otherMouseDragged, {106.5, 100}},
          {EventKind::otherMouseDragged, {300, 40}},
          {EventKind::otherMouseUp, {300, 40}}},
         {"run screenshot", "begin 100,100", "continue 106.5,100", "continue 300,40", "end"}},
        {false,
         {{EventKind::otherMouseDown, start},
          {EventKind::otherMouseDragged, {120, 100}},
          {EventKind::otherMouseDragged, {140, 100}},
          {EventKind::otherMouseUp, {140, 100}}},
         {"run screenshot"}},
        {true, {{EventKind::otherMouseDragged, {140, 100}}, {EventKind::otherMouseUp, {140, 100}}}, {}},
    };
    for (const Case& each : cases) {
        calls.clear();
        selectorOpens = each.selectorOpens;
        for (const auto& [kind, point] : each.gesture)
            mouseTrigger.handle(kind, point);
        QStringList expected;
        for (const char* call : each.expected)
            expected.append(QString::fromLatin1(call));
        EXPECT_EQ(calls, expected) << "row " << (&each - cases);
    }
}

TEST_F(InputTriggersTest, theSideButtonsPlaceIsMeasuredFromTheBottomOfTheMainScreen)
{
    desktop.displays().setScreens({{QStringLiteral("main"), {0, 0, 1920, 1080}, {0, 0, 1920, 1050}, 1}});
    trust(true);
    preferences.setMouseButton(3);
    QList<QPointF> begun;
    mouseTrigger.hooks.run = [](AppAction) {};
    mouseTrigger.hooks.selectorIsOpen = [] { return true; };
    mouseTrigger.hooks.beginDrag = [&](QPointF point) { begun.append(point); };

    EventTaps::Event press = mouse(EventKind::otherMouseDown, 3);
    press.location = QPointF(50, 100);
    EventTaps::Event drag = mouse(EventKind::otherMouseDragged, 3);
    drag.location = QPointF(50, 120);
    taps().post(press);
    taps().post(drag);
    settle();
    EXPECT_EQ(begun, QList<QPointF>{QPointF(50, 980)});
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
