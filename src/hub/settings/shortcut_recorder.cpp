#include "hub/settings/shortcut_recorder.h"

#include "input/hotkey_center.h"
#include "platform/qt_key_events.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

namespace quorvel {

namespace {

constexpr quint32 escapeKeyCode = 53;
constexpr quint32 forwardDeleteKeyCode = 117;

// Backspace, and the keys a PC keyboard labels Delete: any one turns the shortcut off.
bool clearsShortcut(const Shortcut& candidate)
{
    constexpr quint32 backspaceKeyCode = 51;
    return candidate.modifiers == 0 &&
        (candidate.keyCode == backspaceKeyCode || candidate.keyCode == forwardDeleteKeyCode);
}

// The keyFlag bit of a modifier key pressed or released on its own; 0 for other keys.
quint64 modifierKeyFlag(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Shift:
        return keyFlag::shift;
    case Qt::Key_Control:
        return keyFlag::command;
    case Qt::Key_Alt:
        return keyFlag::option;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return keyFlag::control;
    default:
        return 0;
    }
}

// The key as the recorder takes it: by its place on the keyboard, except that the keypad's
// Del (Num Lock off) is the Delete it is labelled, not the decimal point it shares a place with.
std::optional<KeyPress> recordedPress(const QKeyEvent& event)
{
    std::optional<KeyPress> press = keyPressOf(event);
    if (press && event.key() == Qt::Key_Delete && event.modifiers().testFlag(Qt::KeypadModifier))
        press = KeyPress{forwardDeleteKeyCode, press->flags & ~keyFlag::numericPad};
    return press;
}

bool isModifierKey(int qtKey)
{
    return modifierKeyFlag(qtKey) != 0 || qtKey == Qt::Key_AltGr || qtKey == Qt::Key_CapsLock ||
        qtKey == Qt::Key_Hyper_L || qtKey == Qt::Key_Hyper_R;
}

} // namespace

ShortcutRecorder::ShortcutRecorder(HotkeyCenter& hotkeys, QObject* parent)
    : QObject(parent)
    , hotkeys(hotkeys)
{
}

ShortcutRecorder::~ShortcutRecorder()
{
    // Never leave the global shortcuts released behind.
    if (active)
        finish();
}

void ShortcutRecorder::start(const QUuid& id, ResultCallback result, CancelCallback cancelled)
{
    if (active)
        cancel();
    active = id;
    onResult = std::move(result);
    onCancel = std::move(cancelled);
    Q_EMIT activeIDChanged();
    install();
}

void ShortcutRecorder::toggle(const QUuid& id, ResultCallback result, CancelCallback cancelled)
{
    if (active == id)
        cancel();
    else
        start(id, std::move(result), std::move(cancelled));
}

void ShortcutRecorder::cancel()
{
    if (!active)
        return;
    const CancelCallback cancelled = std::move(onCancel);
    finish();
    if (cancelled)
        cancelled();
}

void ShortcutRecorder::install()
{
    setHeld(0);
    hotkeys.unregisterAll();
    qApp->installEventFilter(this);
    // Another application taking over, or any of our windows losing the focus, ends it.
    applicationStateWatch =
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive)
                cancel();
        });
    focusWindowWatch = connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &ShortcutRecorder::cancel);
    listening = true;
}

void ShortcutRecorder::stop()
{
    if (listening) {
        qApp->removeEventFilter(this);
        disconnect(applicationStateWatch);
        disconnect(focusWindowWatch);
        listening = false;
    }
    setHeld(0);
    // Always, so that a result callback can register the chord it accepts at once.
    hotkeys.registerAll();
}

void ShortcutRecorder::finish()
{
    stop();
    active.reset();
    onResult = nullptr;
    onCancel = nullptr;
    Q_EMIT activeIDChanged();
}

void ShortcutRecorder::keyDown(const KeyPress& press)
{
    if (!active)
        return;
    const Shortcut candidate = Shortcut::fromKeyPress(press);
    if (clearsShortcut(candidate)) {
        const ResultCallback result = std::move(onResult);
        finish();
        if (result)
            result(std::nullopt);
        return;
    }
    if (candidate.modifiers == 0 && candidate.keyCode == escapeKeyCode) {
        cancel();
        return;
    }
    stop();
    if (!onResult) {
        finish();
        return;
    }
    // A copy: the callback may itself end the recording or start another one.
    const ResultCallback result = onResult;
    const QUuid recording = *active;
    const std::optional<ShortcutProblem> problem = result(candidate);
    if (active != recording)
        return;
    if (problem)
        install();
    else
        finish();
}

void ShortcutRecorder::modifiersChanged(quint64 flags)
{
    if (active)
        setHeld(flags & heldMask);
}

void ShortcutRecorder::mouseDown()
{
    if (active && hoveredID != active)
        cancel();
}

void ShortcutRecorder::setHeld(quint64 flags)
{
    if (heldFlags == flags)
        return;
    heldFlags = flags;
    Q_EMIT heldChanged();
}

bool ShortcutRecorder::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claimed, so that no menu or button shortcut of the application runs.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // Swallowed where it first arrives (the window), so it never reaches a widget.
        const auto& keyEvent = static_cast<const QKeyEvent&>(*event);
        const bool pressed = event->type() == QEvent::KeyPress;
        if (isModifierKey(keyEvent.key())) {
            // The event's own modifiers may or may not count the key that changed.
            const quint64 flag = modifierKeyFlag(keyEvent.key());
            const quint64 flags = keyFlagsForQtModifiers(keyEvent.modifiers());
            modifiersChanged(pressed ? flags | flag : flags & ~flag);
        } else if (pressed) {
            if (const std::optional<KeyPress> press = recordedPress(keyEvent))
                keyDown(*press);
        }
        return true;
    }
    case QEvent::MouseButtonPress: {
        const auto button = static_cast<const QMouseEvent&>(*event).button();
        // Seen by the window and again by the widget; a second cancel does nothing.
        if (button == Qt::LeftButton || button == Qt::RightButton)
            mouseDown();
        return false;
    }
    default:
        return false;
    }
}

} // namespace quorvel
