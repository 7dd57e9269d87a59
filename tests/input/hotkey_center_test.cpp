// The action and workflow shortcuts on the simulated desktop: loading, registration,
// presses, changes with their roll-back, and the shortcuts pressed in the open tray menu.

#include "input/hotkey_center.h"
#include "input/hold_to_dictate.h"
#include "input/mouse_trigger.h"
#include "input/settings_triggers.h"
#include "model/settings/preferences.h"
#include "model/settings/settings_effects.h"
#include "support/sim_desktop_test.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMenu>

namespace quorvel::test {
namespace {

using ProblemKind = ShortcutProblem::Kind;

constexpr quint32 cmd = modifierMask::command;
constexpr quint32 shift = modifierMask::shift;
constexpr quint32 option = modifierMask::option;
constexpr quint32 control = modifierMask::control;

const Shortcut cmdShift1{18, cmd | shift};
const Shortcut cmdShift2{19, cmd | shift};
const Shortcut cmdShiftOption2{19, cmd | shift | option};
const Shortcut cmdShift5{23, cmd | shift};
const Shortcut control7{26, control};

QByteArray json(const char* text)
{
    return QByteArray(text);
}

class HotkeyCenterTest : public SimDesktopTest {
protected:
    Preferences preferences{desktop.defaults(), desktop.appearance()};
    SettingsEffects effects{preferences, desktop.appearance()};
    MouseTrigger mouseTrigger{desktop.eventTaps(), desktop.accessibility(), desktop.screens()};
    HoldToDictate holdToDictate{desktop.eventTaps(), desktop.accessibility(), preferences, desktop.scheduler()};
    std::unique_ptr<HotkeyCenter> center;
    QList<AppAction> ran;
    QList<QString> ranWorkflows;

    // Loads the centre from what is stored now, wired as the application shell wires it.
    HotkeyCenter& load()
    {
        center = std::make_unique<HotkeyCenter>(HotkeyCenter::Services{desktop.hotKeys(), preferences,
                                                                       desktop.defaults(), desktop.systemShortcuts(),
                                                                       desktop.workspace(), desktop.scheduler()});
        SettingsEffects::Hooks hooks;
        connectInputTriggers(hooks, mouseTrigger, holdToDictate, *center);
        effects.setHooks(hooks);
        center->onAction = [this](AppAction action) { ran.append(action); };
        center->onCustom = [this](const CustomAction& workflow) { ranWorkflows.append(workflow.name); };
        center->installHandler();
        center->registerAll();
        return *center;
    }

    // Presses a combination on the desktop and lets the press arrive.
    bool press(const Shortcut& shortcut)
    {
        const bool registered = desktop.hotKeyRegistry().press(shortcut.keyCode, shortcut.modifiers);
        settle();
        return registered;
    }

    std::optional<QByteArray> stored(AppAction action)
    {
        return desktop.defaults().data(QStringLiteral("shortcut.") + rawValue(action));
    }

    static CustomAction workflow(const QString& name, std::optional<Shortcut> shortcut)
    {
        CustomAction made;
        made.id = QUuid::createUuid();
        made.name = name;
        made.shortcut = shortcut;
        return made;
    }
};

TEST_F(HotkeyCenterTest, loadsStoredShortcutsAndTheDefaultsThatNoStoredOneTakesOver)
{
    struct Case {
        const char* name;
        QMap<AppAction, QVariant> stored;
        QMap<AppAction, Shortcut> expected;
    };
    const QList<Case> cases = {
        {"nothing stored",
         {},
         {{AppAction::screenshot, cmdShift2},
          {AppAction::palette, cmdShift1},
          {AppAction::screenshotMarkup, cmdShiftOption2}}},
        {"a removed shortcut does not come back",
         {{AppAction::screenshot, json("null")}},
         {{AppAction::palette, cmdShift1}, {AppAction::screenshotMarkup, cmdShiftOption2}}},
        {"an unreadable entry gives none",
         {{AppAction::palette, json("{\"keyCode\":-1,\"modifiers\":768}")}},
         {{AppAction::screenshot, cmdShift2}, {AppAction::screenshotMarkup, cmdShiftOption2}}},
        {"an entry of another type gives none",
         {{AppAction::palette, QStringLiteral("{\"keyCode\":18,\"modifiers\":768}")}},
         {{AppAction::screenshot, cmdShift2}, {AppAction::screenshotMarkup, cmdShiftOption2}}},
        {"a stored shortcut takes a default's combination",
         {{AppAction::palette, json("{\"modifiers\":768,\"keyCode\":19}")}},
         {{AppAction::palette, cmdShift2}, {AppAction::screenshotMarkup, cmdShiftOption2}}},
        {"two stored entries may hold the same",
         {{AppAction::palette, json("{\"keyCode\":19,\"modifiers\":768}")},
          {AppAction::screenshot, json("{\"keyCode\":19,\"modifiers\":768}")}},
         {{AppAction::palette, cmdShift2},
          {AppAction::screenshot, cmdShift2},
          {AppAction::screenshotMarkup, cmdShiftOption2}}},
        {"any action may have one",
         {{AppAction::record, json("{\"keyCode\":23,\"modifiers\":768}")}},
         {{AppAction::screenshot, cmdShift2},
          {AppAction::palette, cmdShift1},
          {AppAction::screenshotMarkup, cmdShiftOption2},
          {AppAction::record, cmdShift5}}},
    };
    for (const Case& each : cases) {
        for (const AppAction action : allCases<AppAction>())
            desktop.defaults().set(QStringLiteral("shortcut.") + rawValue(action), QVariant());
        for (auto entry = each.stored.cbegin(); entry != each.stored.cend(); ++entry)
            desktop.defaults().set(QStringLiteral("shortcut.") + rawValue(entry.key()), entry.value());
        EXPECT_EQ(load().shortcuts(), each.expected) << each.name;
    }
}

TEST_F(HotkeyCenterTest, registersActionsUnderTheirPositionsAndRunsAPressOnce)
{
    desktop.hotKeyRegistry().holdElsewhere(cmdShift1.keyCode, cmdShift1.modifiers);
    load();
    using Registered = QMap<HotKeys::HotKeyId, sim::SimHotKeys::Combination>;
    EXPECT_EQ(desktop.hotKeyRegistry().registered(),
              (Registered{{1, {19, cmd | shift}}, {17, {19, cmd | shift | option}}}));
    EXPECT_EQ(
        center->failed(),
        (QMap<AppAction, ShortcutProblem>{{AppAction::palette, ShortcutProblem::of(ProblemKind::takenByAnotherApp)}}));

    QList<QString> order;
    center->observer = [&](AppAction) { order.append(QStringLiteral("observer")); };
    center->onAction = [&](AppAction action) {
        order.append(QStringLiteral("action"));
        ran.append(action);
    };
    ASSERT_TRUE(desktop.hotKeyRegistry().press(19, cmd | shift));
    EXPECT_TRUE(ran.isEmpty()) << "a press is handled after the current event";
    settle();
    EXPECT_EQ(ran, QList<AppAction>{AppAction::screenshot});
    EXPECT_EQ(order, (QList<QString>{QStringLiteral("observer"), QStringLiteral("action")}));

    // While recording a shortcut nothing fires; the last result still shows.
    center->unregisterAll();
    EXPECT_FALSE(press(cmdShift2));
    EXPECT_EQ(center->failed().size(), 1);
    center->registerAll();
    EXPECT_TRUE(press(cmdShift2));
    EXPECT_EQ(ran.size(), 2);
}

TEST_F(HotkeyCenterTest, aListenerTakesPressesOnlyWhileThisApplicationIsActive)
{
    load();
    QList<AppAction> heard;
    center->listener = [&](AppAction action) { heard.append(action); };
    const CustomAction summary = workflow(QStringLiteral("Summary"), control7);
    preferences.setCustomActions({summary});

    desktop.apps().launch(QStringLiteral("com.example.editor"));
    desktop.apps().bringToFront(QStringLiteral("com.example.editor"));
    press(cmdShift2);
    press(control7);
    EXPECT_EQ(ran, QList<AppAction>{AppAction::screenshot});
    EXPECT_EQ(ranWorkflows, QList<QString>{QStringLiteral("Summary")});
    EXPECT_TRUE(heard.isEmpty());

    desktop.apps().bringToFront(desktop.workspace().currentApplication().processIdentifier);
    press(cmdShift2);
    press(control7);
    EXPECT_EQ(heard, QList<AppAction>{AppAction::screenshot});
    EXPECT_EQ(ran.size(), 1);
    EXPECT_EQ(ranWorkflows.size(), 1) << "a workflow press is dropped while the listener takes presses";
}

TEST_F(HotkeyCenterTest, aChangedShortcutIsCheckedRegisteredAndStored)
{
    load();
    // A conflict changes nothing.
    EXPECT_EQ(center->setShortcut(cmdShift1, AppAction::screenshot), ShortcutProblem::usedBy(AppAction::palette));
    EXPECT_EQ(center->setShortcut(Shortcut{23, shift}, AppAction::record),
              ShortcutProblem::of(ProblemKind::needsModifier));
    EXPECT_EQ(center->shortcuts().value(AppAction::screenshot), cmdShift2);
    EXPECT_FALSE(stored(AppAction::screenshot));

    // The action is not compared with itself.
    EXPECT_EQ(center->setShortcut(cmdShift2, AppAction::screenshot), std::nullopt);
    EXPECT_TRUE(press(cmdShift2));

    EXPECT_EQ(center->setShortcut(cmdShift5, AppAction::screenshot), std::nullopt);
    EXPECT_FALSE(press(cmdShift2));
    EXPECT_TRUE(press(cmdShift5));
    EXPECT_EQ(ran, (QList<AppAction>{AppAction::screenshot, AppAction::screenshot}));
    const auto written = QJsonDocument::fromJson(stored(AppAction::screenshot).value_or(QByteArray())).object();
    EXPECT_EQ(written.value(QStringLiteral("keyCode")).toInt(), 23);
    EXPECT_EQ(written.value(QStringLiteral("modifiers")).toInt(), 0x300);

    // Clearing an action that had none stores null.
    EXPECT_EQ(center->setShortcut(std::nullopt, AppAction::file), std::nullopt);
    EXPECT_EQ(stored(AppAction::file), QByteArray("null"));
    EXPECT_EQ(load().shortcuts().value(AppAction::screenshot), cmdShift5) << "the stored change holds after a relaunch";
    EXPECT_FALSE(center->shortcuts().contains(AppAction::file));
}

TEST_F(HotkeyCenterTest, aRefusedShortcutLeavesThePreviousOneWorking)
{
    load();
    desktop.hotKeyRegistry().holdElsewhere(cmdShift5.keyCode, cmdShift5.modifiers);

    EXPECT_EQ(center->setShortcut(cmdShift5, AppAction::screenshot),
              ShortcutProblem::of(ProblemKind::takenByAnotherApp));
    EXPECT_EQ(center->shortcuts().value(AppAction::screenshot), cmdShift2);
    EXPECT_FALSE(stored(AppAction::screenshot));
    EXPECT_TRUE(center->failed().isEmpty());
    EXPECT_TRUE(press(cmdShift2));
    EXPECT_EQ(ran, QList<AppAction>{AppAction::screenshot});

    EXPECT_EQ(center->setShortcut(cmdShift5, AppAction::record), ShortcutProblem::of(ProblemKind::takenByAnotherApp));
    EXPECT_FALSE(center->shortcuts().contains(AppAction::record)) << "an action without one stays without";
}

TEST_F(HotkeyCenterTest, aPreviousShortcutThatCannotComeBackIsListedAsFailed)
{
    load();
    // Another application takes the screenshot's combination while it is briefly free.
    desktop.hotKeyRegistry().holdElsewhere(cmdShift5.keyCode, cmdShift5.modifiers);
    desktop.hotKeyRegistry().holdElsewhere(cmdShift2.keyCode, cmdShift2.modifiers);

    EXPECT_EQ(center->setShortcut(cmdShift5, AppAction::screenshot),
              ShortcutProblem::of(ProblemKind::takenByAnotherApp));
    EXPECT_EQ(center->failed().value(AppAction::screenshot, ShortcutProblem::of(ProblemKind::needsModifier)),
              ShortcutProblem::of(ProblemKind::takenByAnotherApp));
    EXPECT_EQ(center->shortcuts().value(AppAction::screenshot), cmdShift2);
    EXPECT_FALSE(press(cmdShift2));
}

TEST_F(HotkeyCenterTest, aWorkflowShortcutIsRolledBackWhenTheDesktopRefusesIt)
{
    load();
    const CustomAction first = workflow(QStringLiteral("First"), control7);
    const CustomAction second = workflow(QStringLiteral(" "), std::nullopt);
    preferences.setCustomActions({first, second});

    EXPECT_EQ(center->setWorkflowShortcut(control7, second.id)->kind, ProblemKind::usedByCustom);
    EXPECT_EQ(center->setWorkflowShortcut(cmdShift2, second.id), ShortcutProblem::usedBy(AppAction::screenshot));
    EXPECT_EQ(center->setWorkflowShortcut(control7, first.id), std::nullopt) << "not compared with itself";
    EXPECT_EQ(center->setWorkflowShortcut(cmdShift5, QUuid::createUuid()), std::nullopt);

    desktop.hotKeyRegistry().holdElsewhere(cmdShift5.keyCode, cmdShift5.modifiers);
    EXPECT_EQ(center->setWorkflowShortcut(cmdShift5, first.id), ShortcutProblem::of(ProblemKind::takenByAnotherApp));
    EXPECT_EQ(preferences.customActions().first().shortcut, control7);
    EXPECT_TRUE(center->failedCustom().isEmpty());
    EXPECT_TRUE(press(control7));
    EXPECT_EQ(ranWorkflows, QList<QString>{QStringLiteral("First")});

    // The fourth workflow answers to 1003; the ids follow the positions.
    const CustomAction fourth = workflow(QStringLiteral("Fourth"), Shortcut{24, cmd});
    preferences.setCustomActions(
        {preferences.customActions().first(), second, workflow(QStringLiteral("Third"), std::nullopt), fourth});
    EXPECT_EQ(center->workflowHotKeys().value(1003), fourth.id);
    press(Shortcut{24, cmd});
    EXPECT_EQ(ranWorkflows.last(), QStringLiteral("Fourth"));
}

TEST_F(HotkeyCenterTest, aPressOfAnActionJustStartedFromTheMenuIsDropped)
{
    load();
    struct Case {
        std::chrono::milliseconds after;
        Shortcut pressed;
        AppAction action;
        bool runs;
    };
    for (const Case& each :
         {Case{1499ms, cmdShift2, AppAction::screenshot, false}, Case{1500ms, cmdShift2, AppAction::screenshot, true},
          Case{200ms, cmdShift1, AppAction::palette, true}}) {
        ran.clear();
        center->noteMenuRun(AppAction::screenshot);
        advance(each.after);
        press(each.pressed);
        EXPECT_EQ(ran.contains(each.action), each.runs) << each.after.count() << " ms";
        advance(2s); // what is left no longer matches
    }
    // A dropped press is dropped once only.
    center->noteMenuRun(AppAction::screenshot);
    ran.clear();
    press(cmdShift2);
    press(cmdShift2);
    EXPECT_EQ(ran, QList<AppAction>{AppAction::screenshot});
}

TEST(KeepsMenuOpenTest, actionsThatRunWhileTheMenuStaysOpen)
{
    sim::SimDesktop desktop;
    for (const AppAction action : allCases<AppAction>()) {
        const bool expected = QList<AppAction>{AppAction::screenshot,       AppAction::screenshotToClipboard,
                                               AppAction::screenshotMarkup, AppAction::textFromArea,
                                               AppAction::window,           AppAction::palette,
                                               AppAction::repeatLast}
                                  .contains(action);
        EXPECT_EQ(keepsMenuOpen(action, desktop.defaults()), expected) << rawValue(action).toStdString();
    }
    struct Case {
        QVariant lastAction;
        bool keepsOpen;
    };
    for (const Case& each : {Case{QStringLiteral("window"), true}, Case{QStringLiteral("record"), false},
                             Case{QStringLiteral("nonsense"), true}, Case{QVariant(), true}}) {
        desktop.defaults().set(QStringLiteral("lastAction"), each.lastAction);
        EXPECT_EQ(keepsMenuOpen(AppAction::repeatLast, desktop.defaults()), each.keepsOpen)
            << each.lastAction.toString().toStdString();
    }
}

TEST(CarbonModifiersTest, onlyTheFourModifiersReachTheMask)
{
    EXPECT_EQ(carbonModifiers(keyFlag::command | keyFlag::shift), 0x300u);
    EXPECT_EQ(carbonModifiers(keyFlag::option | keyFlag::control), 0x1800u);
    EXPECT_EQ(carbonModifiers(keyFlag::capsLock | keyFlag::numericPad | keyFlag::function), 0u);
}

class MenuShortcutsTest : public HotkeyCenterTest {
protected:
    QMenu menu;
    int menuKeys = 0;

    void SetUp() override
    {
        menu.addAction(QStringLiteral("Item"));
        // What reaches the menu itself, behind the centre's watch.
        struct Counter : QObject {
            int& count;
            explicit Counter(int& count)
                : count(count)
            {
            }
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::KeyPress)
                    ++count;
                return false;
            }
        };
        counter = std::make_unique<Counter>(menuKeys);
        menu.installEventFilter(counter.get());
        desktop.defaults().set(QStringLiteral("shortcut.record"), QByteArray("{\"keyCode\":15,\"modifiers\":768}"));
        load();
        menu.show();
    }

    // Types a key into the menu as the X server would report it.
    void type(quint32 evdevCode, Qt::Key key, Qt::KeyboardModifiers modifiers, bool repeat = false)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, evdevCode + 8, 0, 0, QString(), repeat);
        QCoreApplication::sendEvent(&menu, &event);
    }

    std::unique_ptr<QObject> counter;
};

TEST_F(MenuShortcutsTest, aShortcutThatKeepsTheMenuOpenRunsAtOnceAndTheMenuNeverSeesIt)
{
    center->menuWillOpen(&menu);
    EXPECT_EQ(center->openMenu(), &menu);
    type(3, Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier); // Ctrl+Shift+2
    type(3, Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier, true);
    type(3, Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, true);
    EXPECT_EQ(menuKeys, 0);
    EXPECT_TRUE(ran.isEmpty()) << "queued for a later turn";
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, QList<AppAction>{AppAction::screenshot}) << "the repeats are swallowed";
    EXPECT_TRUE(menu.isVisible());

    // Other keys, one modifier too many, and workflow shortcuts reach the menu.
    preferences.setCustomActions({workflow(QStringLiteral("W"), control7)});
    type(108, Qt::Key_Down, {});
    type(3, Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier);
    type(8, Qt::Key_7, Qt::MetaModifier);
    EXPECT_EQ(menuKeys, 3);

    EXPECT_EQ(center->menuDidClose(), std::nullopt);
    EXPECT_EQ(center->openMenu(), nullptr);
    type(3, Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(menuKeys, 4) << "the watch ends with the menu";
}

TEST_F(MenuShortcutsTest, anyOtherShortcutClosesTheMenuAndRunsAfterwardsOnce)
{
    center->menuWillOpen(&menu);
    type(19, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier); // record: Ctrl+Shift+R
    EXPECT_FALSE(menu.isVisible());
    type(19, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier, true);
    EXPECT_EQ(menuKeys, 0);
    advance(1s);
    EXPECT_EQ(center->menuDidClose(), AppAction::record);
    EXPECT_EQ(center->menuDidClose(), std::nullopt) << "handed out once";
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran.isEmpty()) << "the shell runs it";

    // The desktop's own press of the same keys, 1.4 s after the close, is the same press.
    advance(1400ms);
    press(Shortcut{15, cmd | shift});
    EXPECT_TRUE(ran.isEmpty());
    press(Shortcut{15, cmd | shift});
    EXPECT_EQ(ran, QList<AppAction>{AppAction::record});
}

TEST_F(MenuShortcutsTest, everyKeyPassesWhileAListenerTakesPresses)
{
    QList<AppAction> observed;
    center->observer = [&](AppAction action) { observed.append(action); };
    center->listener = [](AppAction) {};
    center->menuWillOpen(&menu);
    type(3, Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(menuKeys, 1);
    center->listener = nullptr;
    type(3, Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(menuKeys, 1);
    EXPECT_EQ(observed, QList<AppAction>{AppAction::screenshot});
}

} // namespace
} // namespace quorvel::test
