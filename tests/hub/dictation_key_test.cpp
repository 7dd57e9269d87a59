#include "hub/dictation_key/hold_to_dictate_group.h"

#include "hub/settings/line_text.h"
#include "hub_groups_fixture.h"
#include "input/hold_key_events.h"
#include "panels/dropdown/dropdown.h"
#include "platform/key_codes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quorvel::test {
namespace {

using KeyKind = RecordedKeyEvent::Kind;

constexpr int rightCtrl = 54;

// X key codes are evdev codes moved up by 8.
QKeyEvent xKey(QEvent::Type type, int qtKey, Qt::KeyboardModifiers modifiers, quint32 evdev, const QString& text = {})
{
    return QKeyEvent(type, qtKey, modifiers, evdev + 8, 0, 0, text);
}

class DictationKeyTest : public HubGroupsFixture {
protected:
    DictationKeyTest()
    {
        preferences.setHoldToDictateKey(rightCtrl);
        changes.clear();
    }

    QStringList storedKeys() const
    {
        QStringList keys;
        for (const QVariantMap& change : changes)
            if (change.value(QStringLiteral("setting")) == QStringLiteral("holdToDictateKey"))
                keys.append(change.value(QStringLiteral("value")).toString());
        return keys;
    }
};

TEST_F(DictationKeyTest, aRecordedKeyIsAcceptedOnlyWhenHoldingItTypesNothing)
{
    struct Case {
        const char* name;
        RecordedKeyEvent event;
        int storedKey; // the key in force afterwards
        bool stillRecording;
        bool refused;
    };
    const QList<Case> cases{
        {"Right Alt pressed", {KeyKind::flagsChanged, 61, keyFlag::option}, 61, false, false},
        {"Left Shift pressed", {KeyKind::flagsChanged, 56, keyFlag::shift}, 56, false, false},
        {"the A key", {KeyKind::keyDown, 0, 0}, rightCtrl, true, true},
        {"Shift let go", {KeyKind::flagsChanged, 56, 0}, rightCtrl, true, false},
        {"Caps Lock", {KeyKind::flagsChanged, 57, keyFlag::capsLock}, rightCtrl, true, false},
        {"F5", {KeyKind::keyDown, 96, 0}, rightCtrl, true, true},
        {"F13", {KeyKind::keyDown, 105, 0}, 105, false, false},
        {"F19", {KeyKind::keyDown, 80, 0}, 80, false, false},
        {"Fn, which a PC keyboard never reports",
         {KeyKind::flagsChanged, 63, keyFlag::function},
         rightCtrl,
         true,
         true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        preferences.setHoldToDictateKey(rightCtrl);
        DictationKeyRecorder recorder(preferences, [this](bool paused) { trigger.setPaused(paused); });
        recorder.setKey(DictationKeyRecorder::pressAKey);
        ASSERT_TRUE(recorder.isListening());
        EXPECT_EQ(recorder.shownKey(), DictationKeyRecorder::pressAKey);

        recorder.handle(each.event);
        EXPECT_EQ(preferences.holdToDictateKey(), each.storedKey);
        EXPECT_EQ(recorder.isListening(), each.stillRecording);
        EXPECT_EQ(recorder.problem().has_value(), each.refused);
        if (each.refused) {
            EXPECT_EQ(*recorder.problem(), QStringLiteral("That key types when held. Use a modifier or F13 to F19."));
        }
        EXPECT_EQ(trigger.isPaused(), each.stillRecording);
    }
}

TEST_F(DictationKeyTest, recordingPausesTheTriggerInsteadOfStoringOff)
{
    trigger.refresh();
    ASSERT_TRUE(trigger.isRunning());
    DictationKeyRecorder recorder(preferences, [this](bool paused) { trigger.setPaused(paused); });

    recorder.setKey(DictationKeyRecorder::pressAKey);
    EXPECT_FALSE(trigger.isRunning()) << "the old key must not start dictation while a new one is chosen";
    EXPECT_EQ(preferences.holdToDictateKey(), rightCtrl) << "a crash now must not leave the key off";
    EXPECT_TRUE(storedKeys().isEmpty());

    recorder.handle({KeyKind::flagsChanged, 61, keyFlag::option});
    EXPECT_EQ(storedKeys(), QStringList{QStringLiteral("61")}) << "only the accepted key is written";
    EXPECT_TRUE(trigger.isRunning());
    EXPECT_EQ(trigger.key(), 61);
}

TEST_F(DictationKeyTest, escapeKeepsTheOldKeyAndTheRefusal)
{
    DictationKeyRecorder recorder(preferences, [this](bool paused) { trigger.setPaused(paused); });
    recorder.setKey(DictationKeyRecorder::pressAKey);
    recorder.handle({KeyKind::keyDown, 0, 0});
    ASSERT_TRUE(recorder.problem());

    recorder.setKey(DictationKeyRecorder::pressAKey); // picked again while recording
    EXPECT_TRUE(recorder.problem()) << "picking it again while recording changes nothing";

    recorder.handle({KeyKind::keyDown, listKeys::escapeKey, 0});
    EXPECT_FALSE(recorder.isListening());
    EXPECT_EQ(preferences.holdToDictateKey(), rightCtrl);
    EXPECT_TRUE(recorder.problem()) << "the message stays after Esc";
    EXPECT_FALSE(trigger.isPaused());
    EXPECT_TRUE(storedKeys().isEmpty());

    recorder.setKey(DictationKeyRecorder::pressAKey);
    EXPECT_FALSE(recorder.problem()) << "and goes when recording starts again";
}

TEST_F(DictationKeyTest, keysOfOurWindowsGoToTheRecorderAndNowhereElse)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* field = new QLineEdit;
    column->addWidget(field);
    auto* group = new HoldToDictateGroup(preferences, trigger, dropdowns, desktop.screens());
    column->addWidget(group);
    window.show();
    group->recorder().setKey(DictationKeyRecorder::pressAKey);
    ASSERT_TRUE(group->cancelButton());
    EXPECT_EQ(group->keyText()->detail(), QStringLiteral("Press the key you want to use, or Esc to stop."));

    QKeyEvent letter = xKey(QEvent::KeyPress, Qt::Key_A, {}, 30, QStringLiteral("a"));
    QApplication::sendEvent(field, &letter);
    EXPECT_TRUE(field->text().isEmpty()) << "a key refused while recording types nothing";
    nextTurn();
    ASSERT_TRUE(group->problemText());

    QKeyEvent rightAlt = xKey(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier, 100);
    QApplication::sendEvent(field, &rightAlt);
    EXPECT_EQ(preferences.holdToDictateKey(), 61);
    nextTurn();
    EXPECT_FALSE(group->cancelButton());
    EXPECT_FALSE(group->problemText());
    EXPECT_EQ(group->keyList()->currentTitle(), QStringLiteral("Right Alt"));

    QKeyEvent again = xKey(QEvent::KeyPress, Qt::Key_B, {}, 48, QStringLiteral("b"));
    QApplication::sendEvent(field, &again);
    EXPECT_EQ(field->text(), QStringLiteral("b")) << "once a key is taken, typing works again";
}

TEST_F(DictationKeyTest, leavingThePageWhileRecordingPutsTheOldKeyBack)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* group = new HoldToDictateGroup(preferences, trigger, dropdowns, desktop.screens());
    column->addWidget(group);
    window.show();
    trigger.refresh();
    group->recorder().setKey(DictationKeyRecorder::pressAKey);
    ASSERT_FALSE(trigger.isRunning());

    window.hide();
    EXPECT_FALSE(group->recorder().isListening());
    EXPECT_EQ(preferences.holdToDictateKey(), rightCtrl);
    EXPECT_TRUE(trigger.isRunning());
}

TEST_F(DictationKeyTest, theRowsFollowTheKeyAndHowItWorks)
{
    HoldToDictateGroup group(preferences, trigger, dropdowns, desktop.screens());
    EXPECT_TRUE(group.holdForList());
    EXPECT_TRUE(group.howItWorksList()->isEnabled());
    QStringList offered;
    for (const int key : DictationKeyRecorder::keyChoices())
        offered.append(holdKeyName(key).value_or(QStringLiteral("?")));
    EXPECT_FALSE(offered.contains(QStringLiteral("Fn"))) << "a PC keyboard never reports it";
    EXPECT_TRUE(offered.contains(QStringLiteral("Right Super")));

    preferences.setHoldToDictateKey(0);
    nextTurn();
    EXPECT_FALSE(group.howItWorksList()->isEnabled()) << "nothing to tune while the key is off";
    EXPECT_FALSE(group.holdForList()->isEnabled());
    EXPECT_TRUE(group.keyList()->isEnabled());
    EXPECT_EQ(group.keyList()->currentTitle(), QStringLiteral("Off"));

    preferences.setHoldToDictateKey(rightCtrl);
    group.recorder().setToggles(true);
    nextTurn();
    EXPECT_FALSE(group.holdForList()) << "a key pressed to start and finish is never held";
    EXPECT_TRUE(preferences.dictationKeyToggles());
}

} // namespace
} // namespace quorvel::test
