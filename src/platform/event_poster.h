#pragma once

#include <QPointF>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace quorvel {

// Synthetic input posted into other applications, as if the user typed or clicked. Points
// are in accessibility coordinates (origin at the top left of the main display, y down);
// keys are the key codes and keyFlag bits of key_codes.h. Safe to call from any thread.
class EventPoster {
public:
    enum class MouseEvent { leftMouseDown, leftMouseUp };

    virtual ~EventPoster() = default;

    // Where the pointer is now; nothing when it cannot be read.
    virtual std::optional<QPointF> pointerLocation() = 0;
    virtual bool postMouseEvent(MouseEvent event, QPointF point) = 0;
    // Moves the pointer without a click.
    virtual bool warpPointer(QPointF point) = 0;
    // Turns the scroll wheel by `clicks` notches at `point`: positive towards the top of
    // the page, negative towards its end. How far one notch scrolls is the application's
    // choice.
    virtual bool postScrollWheel(int clicks, QPointF point) = 0;
    // One key going down or up with exactly the modifiers of `flags` held.
    virtual bool postKeyEvent(quint32 keyCode, bool down, quint64 flags) = 0;
    // The modifier keys held down on the keyboard now, as keyFlag bits (Shift, Control,
    // Option, Command only); 0 when they cannot be read.
    virtual quint64 heldModifierFlags() = 0;
    // From now on notes in `folder` the keys it holds down while it holds them, and first
    // lets go of keys that a copy killed while holding them noted there. Only for the copy
    // that holds the single-copy lock: a noting copy that still ran would lose its keys.
    // Nothing to note where no real keyboard is touched.
    virtual void keepHeldKeysNoted(const QString& folder) { (void)folder; }
};

} // namespace quorvel
