#pragma once

#include "platform/keyboard_layout.h"

#include <QByteArray>

#include <memory>

#include <xcb/xcb.h>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace quorvel {

class X11Connection;
class X11EventReader;

// The layout the X server uses (through xkbcommon), followed as the user changes it: a
// new keymap ("setxkbmap fr") or another group of the same keymap is taken over when the
// keyboard extension reports it. Without an X display, the system's default layout.
class XkbKeyboardLayout final : public KeyboardLayout {
public:
    // `displayName` empty: the application does not run on an X server.
    explicit XkbKeyboardLayout(const QByteArray& displayName = {});
    ~XkbKeyboardLayout() override;
    XkbKeyboardLayout(const XkbKeyboardLayout&) = delete;
    XkbKeyboardLayout& operator=(const XkbKeyboardLayout&) = delete;

    std::optional<QString> displayText(quint32 keyCode) const override;
    // The key code of the key that gives this X keysym, at its lowest shift level.
    std::optional<quint32> keyCodeForKeysym(quint32 keysym) const;

private:
    bool followServer(const QByteArray& displayName);
    void loadServerKeymap();
    void take(const xcb_generic_event_t& event);
    void replace(xkb_keymap* newKeymap, xkb_state* newState);

    xkb_context* context = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* state = nullptr;
    std::unique_ptr<X11Connection> connection;
    std::int32_t device = -1;
    std::uint8_t firstXkbEvent = 0;
    bool keymapChanged = false;
    std::unique_ptr<X11EventReader> reader;
};

} // namespace quorvel
