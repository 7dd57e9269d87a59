#include "hub/dictation_key/dictation_key_recorder.h"

#include "input/hold_key_events.h"
#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "platform/key_codes.h"
#include "platform/qt_key_events.h"

#include <QKeyEvent>

namespace quorvel {

namespace {

constexpr int escapeKey = listKeys::escapeKey;
constexpr int fnKey = 63;

// The flag each modifier key holds while down; Caps Lock is one of them, though it
// can never be the dictation key.
std::optional<quint64> modifierFlag(int keyCode)
{
    switch (keyCode) {
    case 54:
    case 55:
        return keyFlag::command;
    case 56:
    case 60:
        return keyFlag::shift;
    case 57:
        return keyFlag::capsLock;
    case 58:
    case 61:
        return keyFlag::option;
    case 59:
    case 62:
        return keyFlag::control;
    case fnKey:
        return keyFlag::function;
    default:
        return std::nullopt;
    }
}

bool isDictationModifier(int keyCode)
{
    return keyCode != 57 && modifierFlag(keyCode).has_value();
}

constexpr quint64 deviceIndependentFlags = 0xFFFF0000;

} // namespace

std::optional<RecordedKeyEvent> recordedKeyEvent(const QKeyEvent& event)
{
    const bool down = event.type() == QEvent::KeyPress || event.type() == QEvent::ShortcutOverride;
    const auto press = keyPressOf(event);
    const int keyCode = press ? int(press->keyCode) : int(listKeys::unknownKeyCode);
    if (const auto own = modifierFlag(keyCode)) {
        const quint64 others = keyFlagsForQtModifiers(event.modifiers()) & ~*own;
        return RecordedKeyEvent{RecordedKeyEvent::Kind::flagsChanged, keyCode, down ? (others | *own) : others};
    }
    if (!down)
        return std::nullopt;
    return RecordedKeyEvent{RecordedKeyEvent::Kind::keyDown, keyCode, press ? press->flags : 0};
}

const QList<DictationKeyRecorder::DelayChoice>& DictationKeyRecorder::delayChoices()
{
    static const QList<DelayChoice> choices{
        {0.2, QStringLiteral("Quick, 0.2 s")},
        {0.3, QStringLiteral("Usual, 0.3 s")},
        {0.5, QStringLiteral("Relaxed, 0.5 s")},
        {0.8, QStringLiteral("Long, 0.8 s")},
    };
    return choices;
}

QList<int> DictationKeyRecorder::keyChoices()
{
    return {0, 54, 61, 62, 60, 55, 58, 59, 56, 105, 107, 113, 106, 64, 79, 80};
}

DictationKeyRecorder::DictationKeyRecorder(Preferences& preferences, std::function<void(bool)> pauseTrigger,
                                           QObject* parent)
    : QObject(parent)
    , preferences(preferences)
    , pauseTrigger(std::move(pauseTrigger))
{
}

DictationKeyRecorder::~DictationKeyRecorder()
{
    // A page closed while recording must not leave the trigger paused.
    if (listening && pauseTrigger)
        pauseTrigger(false);
}

int DictationKeyRecorder::shownKey() const
{
    return listening ? pressAKey : preferences.holdToDictateKey();
}

void DictationKeyRecorder::setKey(int value)
{
    if (value != pressAKey) {
        preferences.setHoldToDictateKey(value);
        Q_EMIT changed();
        return;
    }
    if (listening)
        return;
    problemText.reset();
    listening = true;
    if (pauseTrigger)
        pauseTrigger(true);
    Q_EMIT changed();
}

void DictationKeyRecorder::stopListening(bool clearProblem)
{
    if (!listening)
        return;
    listening = false;
    if (pauseTrigger)
        pauseTrigger(false);
    if (clearProblem)
        problemText.reset();
    Q_EMIT changed();
}

void DictationKeyRecorder::handle(const RecordedKeyEvent& event)
{
    if (!listening)
        return;
    if (event.kind == RecordedKeyEvent::Kind::keyDown && event.keyCode == escapeKey) {
        stopListening(false);
        return;
    }
    if (event.kind == RecordedKeyEvent::Kind::flagsChanged) {
        if (!isDictationModifier(event.keyCode))
            return;
        if (!(event.flags & deviceIndependentFlags))
            return; // let go
    }
    if (event.keyCode != 0 && event.keyCode != fnKey && holdKeyName(event.keyCode)) {
        accept(event.keyCode);
        return;
    }
    problemText = localizedText(QStringLiteral("That key types when held. Use a modifier or F13 to F19."));
    Q_EMIT changed();
}

void DictationKeyRecorder::accept(int keyCode)
{
    // Stored while the trigger is still paused; letting it go then starts it on the new key.
    preferences.setHoldToDictateKey(keyCode);
    stopListening(true);
}

void DictationKeyRecorder::setToggles(bool toggles)
{
    preferences.setDictationKeyToggles(toggles);
    Q_EMIT changed();
}

void DictationKeyRecorder::setDelay(double seconds)
{
    preferences.setHoldToDictateDelay(seconds);
    Q_EMIT changed();
}

QString DictationKeyRecorder::note() const
{
    return preferences.dictationKeyToggles()
        ? QStringLiteral("Press the key on its own to start, speak, and press it again to finish. Holding it, or the "
                         "key in a shortcut like Ctrl+C, works as usual.")
        : QStringLiteral("Hold the key on its own, speak, and let go. A quick press, or the key in a shortcut like "
                         "Ctrl+C, works as usual.");
}

QString DictationKeyRecorder::howItWorksDetail() const
{
    return localizedText(preferences.dictationKeyToggles() ? QStringLiteral("You can also click Done to finish.")
                                                           : QStringLiteral("Letting go finishes and pastes."));
}

QString DictationKeyRecorder::keyDetail() const
{
    return localizedText(listening ? QStringLiteral("Press the key you want to use, or Esc to stop.")
                                   : QStringLiteral("A modifier on either side, or F13 to F19. Keys that type would "
                                                    "type while you hold them."));
}

} // namespace quorvel
