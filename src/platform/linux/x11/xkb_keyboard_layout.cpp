#include "platform/linux/x11/xkb_keyboard_layout.h"

#include "platform/key_codes.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_event_reader.h"

#define explicit explicit_ // the xkb protocol header names a field "explicit"
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <utility>

namespace quorvel {

namespace {

// Key names are the keys' own characters: no modifier counts, only the layout group.
void keepOnlyGroup(xkb_state* state, xkb_layout_index_t base, xkb_layout_index_t latched, xkb_layout_index_t locked)
{
    xkb_state_update_mask(state, 0, 0, 0, base, latched, locked);
}

} // namespace

XkbKeyboardLayout::XkbKeyboardLayout(const QByteArray& displayName)
    : context(xkb_context_new(XKB_CONTEXT_NO_FLAGS))
{
    if (!context)
        return;
    if (followServer(displayName))
        return;
    keymap = xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap)
        state = xkb_state_new(keymap);
}

XkbKeyboardLayout::~XkbKeyboardLayout()
{
    reader.reset();
    xkb_state_unref(state);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
}

bool XkbKeyboardLayout::followServer(const QByteArray& displayName)
{
    connection = X11Connection::open(displayName);
    if (!connection)
        return false;
    xcb_connection_t* xcb = connection->xcb();
    if (!xkb_x11_setup_xkb_extension(xcb, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &firstXkbEvent, nullptr) ||
        (device = xkb_x11_get_core_keyboard_device_id(xcb)) < 0) {
        connection.reset();
        return false;
    }
    loadServerKeymap();
    if (!keymap) {
        connection.reset();
        return false;
    }

    constexpr std::uint16_t events =
        XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY | XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
    constexpr std::uint16_t mapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS |
        XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS |
        XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
    constexpr std::uint16_t groups =
        XCB_XKB_STATE_PART_GROUP_BASE | XCB_XKB_STATE_PART_GROUP_LATCH | XCB_XKB_STATE_PART_GROUP_LOCK;
    xcb_xkb_select_events_details_t details{};
    details.affectNewKeyboard = XCB_XKB_NKN_DETAIL_KEYCODES;
    details.newKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
    details.affectState = groups;
    details.stateDetails = groups;
    xcb_xkb_select_events_aux(xcb, xcb_xkb_device_spec_t(device), events, 0, 0, mapParts, mapParts, &details);
    xcb_flush(xcb);

    // One keymap change comes as several events; it is read once.
    reader = std::make_unique<X11EventReader>(
        xcb, [this](const xcb_generic_event_t& event) { take(event); },
        [this] {
            if (std::exchange(keymapChanged, false))
                loadServerKeymap();
        });
    return true;
}

void XkbKeyboardLayout::loadServerKeymap()
{
    xcb_connection_t* xcb = connection->xcb();
    xkb_keymap* newKeymap = xkb_x11_keymap_new_from_device(context, xcb, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!newKeymap)
        return; // keep the layout we had
    xkb_state* serverState = xkb_x11_state_new_from_device(newKeymap, xcb, device);
    xkb_state* newState = xkb_state_new(newKeymap);
    if (serverState)
        keepOnlyGroup(newState, 0, 0, xkb_state_serialize_layout(serverState, XKB_STATE_LAYOUT_EFFECTIVE));
    xkb_state_unref(serverState);
    replace(newKeymap, newState);
}

void XkbKeyboardLayout::replace(xkb_keymap* newKeymap, xkb_state* newState)
{
    xkb_state_unref(state);
    xkb_keymap_unref(keymap);
    keymap = newKeymap;
    state = newState;
}

void XkbKeyboardLayout::take(const xcb_generic_event_t& event)
{
    if (event.response_type != firstXkbEvent)
        return;
    // Every keyboard-extension event starts with the same header.
    const auto& any = reinterpret_cast<const xcb_xkb_new_keyboard_notify_event_t&>(event);
    if (any.xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || any.xkbType == XCB_XKB_MAP_NOTIFY) {
        keymapChanged = true;
    } else if (any.xkbType == XCB_XKB_STATE_NOTIFY && state) {
        const auto& changed = reinterpret_cast<const xcb_xkb_state_notify_event_t&>(event);
        keepOnlyGroup(state, xkb_layout_index_t(changed.baseGroup), xkb_layout_index_t(changed.latchedGroup),
                      xkb_layout_index_t(changed.lockedGroup));
    }
}

std::optional<QString> XkbKeyboardLayout::displayText(quint32 keyCode) const
{
    const auto evdev = evdevCodeForKeyCode(keyCode);
    if (!state || !evdev)
        return std::nullopt;
    char text[16] = {};
    const int length = xkb_state_key_get_utf8(state, *evdev + xKeycodeOffset, text, sizeof text);
    if (length <= 0 || length >= int(sizeof text))
        return std::nullopt;
    const QString result = QString::fromUtf8(text, length);
    // Control characters (Return, Tab, Backspace…) are no display text.
    if (result.size() == 1 && result.at(0).category() == QChar::Other_Control)
        return std::nullopt;
    return result;
}

std::optional<quint32> XkbKeyboardLayout::keyCodeForKeysym(quint32 keysym) const
{
    if (!keymap || !state)
        return std::nullopt;
    const xkb_keycode_t first = xkb_keymap_min_keycode(keymap);
    const xkb_keycode_t last = xkb_keymap_max_keycode(keymap);
    const xkb_layout_index_t layout = xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE);
    // A key that gives the keysym unshifted wins over one that needs a shift level.
    for (xkb_level_index_t level = 0; level < 4; ++level) {
        for (xkb_keycode_t key = first; key <= last; ++key) {
            const xkb_keysym_t* symbols = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(keymap, key, layout, level, &symbols);
            for (int i = 0; i < count; ++i) {
                if (symbols[i] == keysym && key >= xKeycodeOffset)
                    if (const auto code = keyCodeForEvdevCode(key - xKeycodeOffset))
                        return code;
            }
        }
    }
    return std::nullopt;
}

} // namespace quorvel
