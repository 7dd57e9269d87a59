#pragma once

#include "platform/input_grab.h"
#include "platform/linux/x11/x11_event_connection.h"

#include <QSet>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace quorvel {

// The session's pointer and keyboard taken by active grabs on the root window of an X
// server. The server refuses while another client holds a grab (an open menu does). Under
// an active grab no other window gets clicks or keys, so what the callback lets pass goes
// nowhere; only the pointer's moves show, since the pointer moves anyway.
class X11InputGrab final : public InputGrab {
public:
    // `displayName` empty: no X server, every grab is refused. `pixelsPerPoint` turns the
    // server's pixels into points.
    X11InputGrab(QByteArray displayName, qreal pixelsPerPoint = 1.0);
    ~X11InputGrab() override;
    X11InputGrab(const X11InputGrab&) = delete;
    X11InputGrab& operator=(const X11InputGrab&) = delete;

    std::optional<GrabId> grab(Cursor cursor, EventTaps::Callback callback) override;
    void release(GrabId grab) override;

    // Reads what the server has sent up to now.
    void deliverPendingEvents() { events.deliverPendingEvents(); }

private:
    void handle(const xcb_generic_event_t& event);
    std::optional<EventTaps::Event> translate(const xcb_generic_event_t& event);
    std::optional<QString> characters(xcb_keycode_t keycode, std::uint16_t state);
    xcb_cursor_t crosshair();
    void loadKeymap();

    X11EventConnection events;
    qreal pixelsPerPoint;
    GrabId nextId = 1;
    std::optional<GrabId> current;
    EventTaps::Callback callback;
    QSet<xcb_keycode_t> keysDown; // to tell a key's repeats from its first press
    xcb_cursor_t crosshairCursor = XCB_NONE;
    xkb_context* context = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* keyState = nullptr;
};

} // namespace quorvel
