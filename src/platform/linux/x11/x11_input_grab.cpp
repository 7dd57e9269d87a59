#include "platform/linux/x11/x11_input_grab.h"

#include "platform/key_codes.h"
#include "platform/linux/x11/x11_display.h"

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>

namespace quorvel {

namespace {

using Kind = EventTaps::EventKind;

// The crosshair of the X cursor font.
constexpr std::uint16_t crosshairGlyph = 34;

// The modifier keys by key code, with the flag each holds.
std::optional<quint64> modifierFlag(quint32 keyCode)
{
    switch (keyCode) {
    case 0x36: // right Command (Ctrl)
    case 0x37:
        return keyFlag::command;
    case 0x38: // Shift
    case 0x3C:
        return keyFlag::shift;
    case 0x39:
        return keyFlag::capsLock;
    case 0x3A: // Option (Alt)
    case 0x3D:
        return keyFlag::option;
    case 0x3B: // Control (Super)
    case 0x3E:
        return keyFlag::control;
    default:
        return std::nullopt;
    }
}

} // namespace

X11InputGrab::X11InputGrab(QByteArray displayName, qreal pixelsPerPoint)
    : events(std::move(displayName), [this](const xcb_generic_event_t& event) { handle(event); })
    , pixelsPerPoint(pixelsPerPoint > 0 ? pixelsPerPoint : 1.0)
{
}

X11InputGrab::~X11InputGrab()
{
    if (current)
        release(*current);
    if (crosshairCursor != XCB_NONE)
        xcb_free_cursor(events.connection(), crosshairCursor);
    xkb_state_unref(keyState);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
}

std::optional<InputGrab::GrabId> X11InputGrab::grab(Cursor cursor, EventTaps::Callback handler)
{
    xcb_connection_t* connection = events.connection();
    if (!connection || current)
        return std::nullopt;
    const std::uint16_t pointerEvents =
        XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
    X11Reply<xcb_grab_pointer_reply_t> pointer(xcb_grab_pointer_reply(
        connection,
        xcb_grab_pointer(connection, 0, events.root(), pointerEvents, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                         XCB_NONE, cursor == Cursor::crosshair ? crosshair() : XCB_NONE, XCB_CURRENT_TIME),
        nullptr));
    if (!pointer || pointer->status != XCB_GRAB_STATUS_SUCCESS)
        return std::nullopt;
    X11Reply<xcb_grab_keyboard_reply_t> keyboard(xcb_grab_keyboard_reply(
        connection,
        xcb_grab_keyboard(connection, 0, events.root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr));
    if (!keyboard || keyboard->status != XCB_GRAB_STATUS_SUCCESS) {
        xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
        xcb_flush(connection);
        return std::nullopt;
    }
    if (!keymap)
        loadKeymap();
    current = nextId++;
    callback = std::move(handler);
    keysDown.clear();
    return current;
}

void X11InputGrab::release(GrabId grab)
{
    if (current != grab)
        return;
    xcb_connection_t* connection = events.connection();
    xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    xcb_flush(connection);
    current.reset();
    callback = nullptr;
}

xcb_cursor_t X11InputGrab::crosshair()
{
    if (crosshairCursor != XCB_NONE)
        return crosshairCursor;
    xcb_connection_t* connection = events.connection();
    const xcb_font_t font = xcb_generate_id(connection);
    xcb_open_font(connection, font, 6, "cursor");
    crosshairCursor = xcb_generate_id(connection);
    xcb_create_glyph_cursor(connection, crosshairCursor, font, font, crosshairGlyph, crosshairGlyph + 1, 0, 0, 0,
                            0xffff, 0xffff, 0xffff);
    xcb_close_font(connection, font);
    return crosshairCursor;
}

void X11InputGrab::loadKeymap()
{
    xcb_connection_t* connection = events.connection();
    if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return;
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device < 0)
        return;
    context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context)
        return;
    keymap = xkb_x11_keymap_new_from_device(context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap)
        keyState = xkb_state_new(keymap);
}

std::optional<QString> X11InputGrab::characters(xcb_keycode_t keycode, std::uint16_t state)
{
    if (!keyState)
        return std::nullopt;
    // Shift and Caps Lock count; every other modifier is left out.
    const auto bit = [&](const char* name) {
        const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, name);
        return index == XKB_MOD_INVALID ? 0u : 1u << index;
    };
    xkb_state_update_mask(keyState, (state & XCB_MOD_MASK_SHIFT) ? bit(XKB_MOD_NAME_SHIFT) : 0, 0,
                          (state & XCB_MOD_MASK_LOCK) ? bit(XKB_MOD_NAME_CAPS) : 0, 0, 0, 0);
    char text[16] = {};
    const int length = xkb_state_key_get_utf8(keyState, keycode, text, sizeof text);
    if (length <= 0 || length >= int(sizeof text))
        return std::nullopt;
    return QString::fromUtf8(text, length);
}

void X11InputGrab::handle(const xcb_generic_event_t& event)
{
    if (!current || !callback)
        return;
    if (const auto translated = translate(event)) {
        // The callback may release the grab.
        const EventTaps::Callback handler = callback;
        handler(*translated);
    }
}

std::optional<EventTaps::Event> X11InputGrab::translate(const xcb_generic_event_t& event)
{
    EventTaps::Event made;
    const std::uint8_t type = event.response_type & 0x7f;
    switch (type) {
    case XCB_MOTION_NOTIFY: {
        const auto& motion = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
        made.kind = (motion.state & XCB_BUTTON_MASK_1) ? Kind::leftMouseDragged
            : (motion.state & XCB_BUTTON_MASK_3)       ? Kind::rightMouseDragged
            : (motion.state & XCB_BUTTON_MASK_2)       ? Kind::otherMouseDragged
                                                       : Kind::mouseMoved;
        made.location = QPointF(motion.root_x, motion.root_y) / pixelsPerPoint;
        made.flags = events.keyFlags(motion.state);
        return made;
    }
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
        const auto& button = reinterpret_cast<const xcb_button_press_event_t&>(event);
        const bool press = type == XCB_BUTTON_PRESS;
        made.location = QPointF(button.root_x, button.root_y) / pixelsPerPoint;
        made.flags = events.keyFlags(button.state);
        if (button.detail >= 4 && button.detail <= 7) {
            if (!press)
                return std::nullopt; // a wheel step is one press
            made.kind = Kind::scrollWheel;
        } else if (button.detail == 1) {
            made.kind = press ? Kind::leftMouseDown : Kind::leftMouseUp;
        } else if (button.detail == 3) {
            made.kind = press ? Kind::rightMouseDown : Kind::rightMouseUp;
            made.buttonNumber = 1;
        } else {
            made.kind = press ? Kind::otherMouseDown : Kind::otherMouseUp;
            // X numbers the middle button 2 and the side buttons from 8 on.
            made.buttonNumber = button.detail == 2 ? 2 : button.detail - 5;
        }
        return made;
    }
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
        const auto& key = reinterpret_cast<const xcb_key_press_event_t&>(event);
        const bool press = type == XCB_KEY_PRESS;
        if (key.detail < xKeycodeOffset)
            return std::nullopt;
        const auto keyCode = keyCodeForEvdevCode(key.detail - xKeycodeOffset);
        if (!keyCode)
            return std::nullopt;
        made.keyCode = std::uint16_t(*keyCode);
        made.flags = events.keyFlags(key.state);
        made.isRepeat = press && keysDown.contains(key.detail);
        if (press)
            keysDown.insert(key.detail);
        else
            keysDown.remove(key.detail);
        if (const auto flag = modifierFlag(*keyCode)) {
            // The flags after the change, as a modifier's own event reports them.
            made.kind = Kind::flagsChanged;
            made.modifierWentDown = press;
            if (*flag != keyFlag::capsLock)
                made.flags = press ? (made.flags | *flag) : (made.flags & ~*flag);
            return made;
        }
        made.kind = press ? Kind::keyDown : Kind::keyUp;
        made.characters = characters(key.detail, key.state);
        return made;
    }
    default:
        return std::nullopt;
    }
}

} // namespace quorvel
