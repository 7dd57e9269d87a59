#pragma once

#include "platform/hot_keys.h"
#include "platform/linux/x11/x11_event_connection.h"

#include <QMap>
#include <QSet>

namespace quorvel {

// System-wide key combinations on an X server: each is an exclusive grab of its key on the
// root window, once with every combination of Caps Lock and Num Lock so that it works
// whichever lock is on. The server refuses a grab that another client holds. A held key
// presses once; its repeats are recognised and dropped.
class X11HotKeys final : public HotKeys {
    Q_OBJECT
public:
    // `displayName` empty: no X server, every registration is refused.
    explicit X11HotKeys(QByteArray displayName, QObject* parent = nullptr);
    ~X11HotKeys() override;

    bool registerHotKey(HotKeyId id, quint32 keyCode, quint32 modifiers) override;
    void unregisterHotKey(HotKeyId id) override;

    // Reads what the server has sent up to now.
    void deliverPendingEvents() { events.deliverPendingEvents(); }

private:
    struct Grab {
        xcb_keycode_t keycode;
        std::uint16_t state;
        bool operator==(const Grab&) const = default;
    };

    QList<std::uint16_t> lockVariants() const;
    void ungrab(const Grab& grab);
    void handle(const xcb_generic_event_t& event);

    X11EventConnection events;
    QMap<HotKeyId, Grab> grabs;
    QSet<xcb_keycode_t> held; // pressed keys of a registration, until released
};

} // namespace quorvel
