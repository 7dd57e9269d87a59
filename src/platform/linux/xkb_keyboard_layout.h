#pragma once

#include "platform/keyboard_layout.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace quorvel {

// The layout the X server uses (through xkbcommon); without an X display, the system's
// default layout.
class XkbKeyboardLayout final : public KeyboardLayout {
public:
    XkbKeyboardLayout();
    ~XkbKeyboardLayout() override;
    XkbKeyboardLayout(const XkbKeyboardLayout&) = delete;
    XkbKeyboardLayout& operator=(const XkbKeyboardLayout&) = delete;

    std::optional<QString> displayText(quint32 keyCode) const override;
    // The key code of the key that gives this X keysym, at its lowest shift level.
    std::optional<quint32> keyCodeForKeysym(quint32 keysym) const;

private:
    xkb_context* context = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* state = nullptr;
};

} // namespace quorvel
