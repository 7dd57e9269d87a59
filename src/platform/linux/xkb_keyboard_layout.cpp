#include "xkb_keyboard_layout.h"

#include "platform/key_codes.h"

#include <QGuiApplication>

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace quorvel {

namespace {

// X keycodes are evdev codes shifted by 8.
constexpr quint32 xKeycodeOffset = 8;

xkb_keymap* currentX11Keymap(xkb_context* context)
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    xcb_connection_t* connection = x11->connection();
    const int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device < 0)
        return nullptr;
    return xkb_x11_keymap_new_from_device(context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
}

} // namespace

XkbKeyboardLayout::XkbKeyboardLayout()
    : context(xkb_context_new(XKB_CONTEXT_NO_FLAGS))
{
    if (!context)
        return;
    keymap = currentX11Keymap(context);
    if (!keymap)
        keymap = xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap)
        state = xkb_state_new(keymap);
}

XkbKeyboardLayout::~XkbKeyboardLayout()
{
    xkb_state_unref(state);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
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
    if (!keymap)
        return std::nullopt;
    const xkb_keycode_t first = xkb_keymap_min_keycode(keymap);
    const xkb_keycode_t last = xkb_keymap_max_keycode(keymap);
    // A key that gives the keysym unshifted wins over one that needs a shift level.
    for (xkb_level_index_t level = 0; level < 4; ++level) {
        for (xkb_keycode_t key = first; key <= last; ++key) {
            const xkb_keysym_t* symbols = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(keymap, key, 0, level, &symbols);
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
