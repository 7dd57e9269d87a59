#include "platform/linux/x11/x11_hot_keys.h"

#include "platform/key_codes.h"
#include "platform/main_queue.h"

#include <cstdlib>

namespace quorvel {

X11HotKeys::X11HotKeys(QByteArray displayName, QObject* parent)
    : HotKeys(parent)
    , events(std::move(displayName), [this](const xcb_generic_event_t& event) { handle(event); })
{
}

X11HotKeys::~X11HotKeys()
{
    for (const Grab& grab : std::as_const(grabs))
        ungrab(grab);
    if (xcb_connection_t* connection = events.connection())
        xcb_flush(connection);
}

QList<std::uint16_t> X11HotKeys::lockVariants() const
{
    const std::uint16_t caps = XCB_MOD_MASK_LOCK;
    const std::uint16_t num = events.numLockMask();
    return {0, caps, num, std::uint16_t(caps | num)};
}

bool X11HotKeys::registerHotKey(HotKeyId id, quint32 keyCode, quint32 modifiers)
{
    unregisterHotKey(id);
    xcb_connection_t* connection = events.connection();
    const auto evdev = evdevCodeForKeyCode(keyCode);
    if (!connection || !evdev || *evdev + xKeycodeOffset > 255)
        return false;
    const Grab grab{xcb_keycode_t(*evdev + xKeycodeOffset), events.stateOf(modifiers)};
    // One registration per combination, as the server would not tell us apart.
    if (std::find(grabs.cbegin(), grabs.cend(), grab) != grabs.cend())
        return false;

    QList<xcb_void_cookie_t> requests;
    for (const std::uint16_t locks : lockVariants())
        requests.append(xcb_grab_key_checked(connection, 1, events.root(), std::uint16_t(grab.state | locks),
                                             grab.keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    bool refused = false;
    for (const xcb_void_cookie_t request : requests) {
        if (xcb_generic_error_t* error = xcb_request_check(connection, request)) {
            refused = true;
            std::free(error);
        }
    }
    if (refused) {
        // Only what this client holds is let go; the other client's grab stays.
        ungrab(grab);
        xcb_flush(connection);
        return false;
    }
    grabs.insert(id, grab);
    return true;
}

void X11HotKeys::unregisterHotKey(HotKeyId id)
{
    const auto found = grabs.find(id);
    if (found == grabs.end())
        return;
    ungrab(*found);
    held.remove(found->keycode);
    grabs.erase(found);
    xcb_flush(events.connection());
}

void X11HotKeys::ungrab(const Grab& grab)
{
    for (const std::uint16_t locks : lockVariants())
        xcb_ungrab_key(events.connection(), grab.keycode, events.root(), std::uint16_t(grab.state | locks));
}

void X11HotKeys::handle(const xcb_generic_event_t& event)
{
    const std::uint8_t type = event.response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return;
    const auto& key = reinterpret_cast<const xcb_key_press_event_t&>(event);
    if (type == XCB_KEY_RELEASE) {
        held.remove(key.detail);
        return;
    }
    const std::uint16_t relevant = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | events.altMask() | events.superMask();
    const Grab combination{key.detail, std::uint16_t(key.state & relevant)};
    const auto found = std::find(grabs.cbegin(), grabs.cend(), combination);
    if (found == grabs.cend() || held.contains(key.detail))
        return;
    held.insert(key.detail);
    // After the current event, as every press is.
    performOnMainRunLoop(this, [this, id = found.key()] { Q_EMIT pressed(id); });
}

} // namespace quorvel
