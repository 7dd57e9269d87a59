#pragma once

#include <QObject>

namespace quorvel {

// System-wide key combinations: each registered combination reaches this application
// wherever the user presses it, as `pressed` with the identifier it was registered under.
// Key codes and modifiers are the stored shortcut vocabulary (a virtual key code and the
// modifier mask: command 0x100, shift 0x200, option 0x800, control 0x1000).
class HotKeys : public QObject {
    Q_OBJECT
public:
    using HotKeyId = quint32;

    using QObject::QObject;

    // False when the desktop refuses the combination, as when another application holds it.
    virtual bool registerHotKey(HotKeyId id, quint32 keyCode, quint32 modifiers) = 0;
    // Unregistering an identifier that is not registered does nothing.
    virtual void unregisterHotKey(HotKeyId id) = 0;

Q_SIGNALS:
    // On the main thread, on a later turn of its event loop.
    void pressed(quint32 id);
};

} // namespace quorvel
