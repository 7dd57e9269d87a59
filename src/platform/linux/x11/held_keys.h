#pragma once

#include <QSet>
#include <QtGlobal>

#include <optional>

namespace quorvel {

// The keys of the session that are down, by virtual key code, as told by a stream of
// presses and releases that carries no modifier state of its own (raw input events).
class HeldKeys {
public:
    // The keyFlag a modifier key holds while it is down; none for other keys.
    static std::optional<quint64> modifierFlag(quint32 keyCode);

    // Starts over from the keys that are down now.
    void reset(const QSet<quint32>& down) { keys = down; }
    // Records a press; true when the key was down already, that is a repeat.
    bool press(quint32 keyCode);
    void release(quint32 keyCode) { keys.remove(keyCode); }

    // The keyFlag bits of the modifier keys that are down.
    quint64 flags() const;

private:
    QSet<quint32> keys;
};

} // namespace quorvel
