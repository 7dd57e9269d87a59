#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <functional>
#include <memory>

namespace quorvel {

class X11EventReader;

// A connection of this process's own to the X server whose events are read on the main
// thread, for the services that grab input. Made on first use; without an X server (or
// with an empty display name) there is none.
class X11EventConnection {
public:
    using EventHandler = std::function<void(const xcb_generic_event_t& event)>;

    X11EventConnection(QByteArray displayName, EventHandler handler);
    ~X11EventConnection();
    X11EventConnection(const X11EventConnection&) = delete;
    X11EventConnection& operator=(const X11EventConnection&) = delete;

    // Null when there is no X server.
    xcb_connection_t* connection();
    xcb_window_t root() const { return rootWindow; }

    // Core modifier bits of the keys that are not fixed by the protocol.
    std::uint16_t altMask() const { return alt; }
    std::uint16_t superMask() const { return super; }
    std::uint16_t numLockMask() const { return numLock; }

    // The keyFlag bits of a core event state; Ctrl is Command, Alt is Option and Super is
    // Control, as everywhere in the platform layer.
    quint64 keyFlags(std::uint16_t state) const;
    // The core modifier bits of a stored modifier mask (Command 0x100, Shift 0x200,
    // Option 0x800, Control 0x1000).
    std::uint16_t stateOf(quint32 modifiers) const;

    // Hands every event the server has sent up to now to the handler, without waiting for
    // the connection to wake the event loop.
    void deliverPendingEvents();

private:
    void readModifierMapping();

    QByteArray displayName;
    EventHandler handler;
    bool triedToConnect = false;
    xcb_connection_t* open = nullptr;
    xcb_window_t rootWindow = XCB_NONE;
    std::uint16_t alt = XCB_MOD_MASK_1;
    std::uint16_t super = XCB_MOD_MASK_4;
    std::uint16_t numLock = XCB_MOD_MASK_2;
    std::unique_ptr<X11EventReader> reader;
};

} // namespace quorvel
