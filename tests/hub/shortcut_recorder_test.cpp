// The one shortcut recorder, driven through its key table and the application's events,
// over a hotkey centre on the simulated desktop.

#include "hub/settings/shortcut_recorder.h"

#include "input/hotkey_center.h"
#include "model/settings/preferences.h"
#include "support/sim_desktop_test.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace quorvel::test {
namespace {

constexpr quint32 ctrlShift = modifierMask::command | modifierMask::shift;
const Shortcut defaultScreenshot{19, ctrlShift};
const Shortcut paletteDefault{18, ctrlShift};

class ShortcutRecorderTest : public SimDesktopTest {
protected:
    Preferences preferences{desktop.defaults(), desktop.appearance()};
    HotkeyCenter center{HotkeyCenter::Services{desktop.hotKeys(), preferences, desktop.defaults(),
                                               desktop.systemShortcuts(), desktop.workspace(), desktop.scheduler()}};
    ShortcutRecorder recorder{center};
    const QUuid field = QUuid::createUuid();

    // What the screenshot row's callbacks saw.
    QList<std::optional<Shortcut>> judged;
    std::optional<ShortcutProblem> lastProblem;
    int cancels = 0;
    int registeredWhenJudged = -1;

    ShortcutRecorderTest()
    {
        center.installHandler();
        center.registerAll();
    }

    // Records for the screenshot action as its row does: the centre judges and stores.
    void startRecording(const QUuid& id)
    {
        recorder.start(
            id,
            [this](std::optional<Shortcut> shortcut) {
                judged.append(shortcut);
                registeredWhenJudged = int(desktop.hotKeyRegistry().registered().size());
                lastProblem = center.setShortcut(shortcut, AppAction::screenshot);
                return lastProblem;
            },
            [this] { ++cancels; });
    }

    bool recording() const { return recorder.activeID() == field; }
    int registered() const { return int(desktop.hotKeyRegistry().registered().size()); }
};

TEST_F(ShortcutRecorderTest, theKeyTableEndsOrKeepsTheRecordingAndStoresWhatItShould)
{
    using Kind = ShortcutProblem::Kind;
    struct Case {
        const char* name;
        KeyPress press;
        bool keepsRecording;
        bool cancelled;
        bool judges; // whether the row's result callback is called
        std::optional<Shortcut> handedOn;
        std::optional<Kind> problem;
        std::optional<Shortcut> screenshotAfter;
        QByteArray stored; // what "shortcut.screenshot" holds afterwards; empty: nothing
    };
    const QList<Case> cases{
        {"Escape cancels and keeps the old shortcut", {53, 0}, false, true, false, {}, {}, defaultScreenshot, {}},
        {"Backspace clears and stores null", {51, 0}, false, false, true, std::nullopt, {}, std::nullopt, "null"},
        {"Shift+Escape is judged as a combination",
         {53, keyFlag::shift},
         true,
         false,
         true,
         Shortcut{53, modifierMask::shift},
         Kind::needsModifier,
         defaultScreenshot,
         {}},
        {"the PC's Delete key clears as Backspace does",
         {117, 0},
         false,
         false,
         true,
         std::nullopt,
         {},
         std::nullopt,
         "null"},
        {"Shift+Delete is judged as a combination",
         {117, keyFlag::shift},
         true,
         false,
         true,
         Shortcut{117, modifierMask::shift},
         Kind::needsModifier,
         defaultScreenshot,
         {}},
        {"Alt+A needs Ctrl or Super and keeps recording",
         {0, keyFlag::option},
         true,
         false,
         true,
         Shortcut{0, modifierMask::option},
         Kind::needsModifier,
         defaultScreenshot,
         {}},
        {"F5 alone is accepted when unused",
         {96, 0},
         false,
         false,
         true,
         Shortcut{96, 0},
         {},
         Shortcut{96, 0},
         R"({"keyCode":96,"modifiers":0})"},
        {"another action's chord names that action",
         {18, keyFlag::command | keyFlag::shift},
         true,
         false,
         true,
         paletteDefault,
         Kind::usedByAction,
         defaultScreenshot,
         {}},
    };
    for (const Case& example : cases) {
        SCOPED_TRACE(example.name);
        desktop.defaults().remove(QStringLiteral("shortcut.screenshot"));
        ASSERT_FALSE(center.setShortcut(defaultScreenshot, AppAction::screenshot));
        desktop.defaults().remove(QStringLiteral("shortcut.screenshot"));
        judged.clear();
        lastProblem.reset();
        cancels = 0;

        startRecording(field);
        ASSERT_TRUE(recording());
        EXPECT_EQ(registered(), 0) << "our own grabs are released while recording";

        recorder.keyDown(example.press);

        if (example.judges) {
            ASSERT_EQ(judged.size(), 1);
            EXPECT_EQ(judged.first(), example.handedOn);
            EXPECT_GT(registeredWhenJudged, 0) << "the grabs are back before the result is reported";
            EXPECT_EQ(lastProblem ? std::optional(lastProblem->kind) : std::nullopt, example.problem);
        } else {
            EXPECT_TRUE(judged.isEmpty());
        }
        if (example.problem == Kind::usedByAction) {
            EXPECT_EQ(lastProblem->action, AppAction::palette);
        }
        EXPECT_EQ(recording(), example.keepsRecording);
        EXPECT_EQ(cancels, example.cancelled ? 1 : 0);
        if (example.screenshotAfter) {
            EXPECT_EQ(center.shortcuts().value(AppAction::screenshot), *example.screenshotAfter);
        }
        EXPECT_EQ(center.shortcuts().contains(AppAction::screenshot), example.screenshotAfter.has_value());
        EXPECT_EQ(desktop.defaults().data(QStringLiteral("shortcut.screenshot")).value_or(QByteArray()),
                  example.stored);
        EXPECT_EQ(registered() == 0, example.keepsRecording)
            << "released while recording, registered again after any ending";

        recorder.cancel();
        EXPECT_EQ(recorder.activeID(), std::nullopt);
    }
}

// Keys as the X server reports them (scan code = evdev code + 8): every Delete of a PC
// keyboard clears, the keypad's Del too, while the keypad's decimal point is a key like any other.
TEST_F(ShortcutRecorderTest, everyDeleteKeyOfAPcKeyboardClears)
{
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode;
        bool clears;
    } cases[] = {
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, 22, true},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, 119, true},
        {"the keypad's Del, Num Lock off", Qt::Key_Delete, Qt::KeypadModifier, 91, true},
        {"the keypad's decimal point, Num Lock on", Qt::Key_Period, Qt::KeypadModifier, 91, false},
    };
    QLineEdit edit;
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        ASSERT_FALSE(center.setShortcut(defaultScreenshot, AppAction::screenshot));
        judged.clear();
        startRecording(field);
        QKeyEvent press(QEvent::KeyPress, example.key, example.modifiers, example.scanCode, 0, 0);
        QCoreApplication::sendEvent(&edit, &press);
        ASSERT_EQ(judged.size(), 1);
        EXPECT_EQ(judged.first() == std::nullopt, example.clears);
        EXPECT_EQ(center.shortcuts().contains(AppAction::screenshot), !example.clears);
        EXPECT_EQ(recording(), !example.clears) << "a key alone needs a modifier and keeps recording";
        recorder.cancel();
    }
}

TEST_F(ShortcutRecorderTest, whileRecordingAnExistingShortcutRunsNothingAndARefusalIsJudgedAfresh)
{
    QList<AppAction> ran;
    center.onAction = [&](AppAction action) { ran.append(action); };
    startRecording(field);

    EXPECT_FALSE(desktop.hotKeyRegistry().press(paletteDefault.keyCode, paletteDefault.modifiers));
    settle();
    EXPECT_TRUE(ran.isEmpty());

    recorder.keyDown({0, keyFlag::option});
    ASSERT_TRUE(recording());
    recorder.keyDown({96, 0});
    EXPECT_EQ(judged, (QList<std::optional<Shortcut>>{Shortcut{0, modifierMask::option}, Shortcut{96, 0}}));
    EXPECT_EQ(recorder.activeID(), std::nullopt);

    EXPECT_TRUE(desktop.hotKeyRegistry().press(96, 0));
    settle();
    EXPECT_EQ(ran, QList<AppAction>{AppAction::screenshot}) << "the accepted key works at once";
}

TEST_F(ShortcutRecorderTest, heldModifiersFollowTheKeysAndEmptyAtEveryEnding)
{
    QList<quint64> seen;
    QObject::connect(&recorder, &ShortcutRecorder::heldChanged, &recorder, [&] { seen.append(recorder.held()); });
    recorder.modifiersChanged(keyFlag::command);
    EXPECT_EQ(recorder.held(), 0u) << "nothing is held while idle";

    startRecording(field);
    recorder.modifiersChanged(keyFlag::command | keyFlag::shift | keyFlag::capsLock | keyFlag::function);
    EXPECT_EQ(recorder.held(), keyFlag::command | keyFlag::shift);
    EXPECT_TRUE(recording()) << "holding modifiers never ends a recording";
    recorder.modifiersChanged(0);
    EXPECT_EQ(recorder.held(), 0u);

    recorder.modifiersChanged(keyFlag::option);
    recorder.keyDown({0, keyFlag::option});
    EXPECT_EQ(recorder.held(), 0u) << "a refused chord starts the next one afresh";
    recorder.modifiersChanged(keyFlag::control);
    recorder.keyDown({53, 0});
    EXPECT_EQ(recorder.held(), 0u);
    EXPECT_EQ(seen, (QList<quint64>{keyFlag::command | keyFlag::shift, 0, keyFlag::option, 0, keyFlag::control, 0}));
}

TEST_F(ShortcutRecorderTest, aSecondFieldOrAClickElsewhereCancelsButAClickOnTheFieldDoesNot)
{
    const QUuid second = QUuid::createUuid();
    QList<QString> order;
    recorder.start(field, {}, [&] { order.append(QStringLiteral("first cancelled")); });
    recorder.start(second, {}, [&] { order.append(QStringLiteral("second cancelled")); });
    order.append(QStringLiteral("second recording"));
    EXPECT_EQ(order, (QStringList{QStringLiteral("first cancelled"), QStringLiteral("second recording")}));
    EXPECT_EQ(recorder.activeID(), second);

    recorder.hoveredID = second;
    recorder.mouseDown();
    EXPECT_EQ(recorder.activeID(), second) << "a click on the recording field is left to the field";

    recorder.hoveredID = field;
    recorder.mouseDown();
    EXPECT_EQ(recorder.activeID(), std::nullopt);
    recorder.hoveredID.reset();
    startRecording(field);
    recorder.mouseDown();
    EXPECT_EQ(cancels, 1) << "no field under the pointer is somewhere else too";
    EXPECT_EQ(registered(), 3) << "the three default shortcuts are back";
    recorder.cancel();
    EXPECT_EQ(cancels, 1) << "cancelling while idle does nothing";
}

TEST_F(ShortcutRecorderTest, whileRecordingKeysReachNoControlAndClicksStillLand)
{
    QLineEdit edit;
    const auto send = [&](QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
        QKeyEvent event(type, key, modifiers, text);
        QCoreApplication::sendEvent(&edit, &event);
    };
    startRecording(field);
    send(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    send(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_TRUE(edit.text().isEmpty());

    send(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
    send(QEvent::KeyPress, Qt::Key_Shift, Qt::ControlModifier);
    EXPECT_EQ(recorder.held(), keyFlag::command | keyFlag::shift);
    send(QEvent::KeyRelease, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(recorder.held(), keyFlag::command);
    send(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);

    send(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(recorder.activeID(), std::nullopt);
    EXPECT_EQ(cancels, 1);

    send(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    EXPECT_EQ(edit.text(), QStringLiteral("b")) << "keys reach the controls again";

    startRecording(field);
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(4, 4), QPointF(4, 4), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    EXPECT_FALSE(static_cast<QObject&>(recorder).eventFilter(&edit, &click)) << "the click goes on to its target";
    EXPECT_EQ(recorder.activeID(), std::nullopt);
}

} // namespace
} // namespace quorvel::test
