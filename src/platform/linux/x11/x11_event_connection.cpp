#include "platform/linux/x11/x11_event_connection.h"

#include "platform/key_codes.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_event_reader.h"

// The C header names a member `explicit`, which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <algorithm>
#include <cstdlib>

namespace quorvel {

namespace {

constexpr xcb_keysym_t numLockSym = 0xff7f;
constexpr xcb_keysym_t altLeftSym = 0xffe9;
constexpr xcb_keysym_t altRightSym = 0xffea;
constexpr xcb_keysym_t superLeftSym = 0xffeb;
constexpr xcb_keysym_t superRightSym = 0xffec;

} // namespace

X11EventConnection::X11EventConnection(QByteArray displayName, EventHandler handler)
    : displayName(std::move(displayName))
    , handler(std::move(handler))
{
}

X11EventConnection::~X11EventConnection()
{
    reader.reset();
    if (open)
        xcb_disconnect(open);
}

xcb_connection_t* X11EventConnection::connection()
{
    if (triedToConnect)
        return open;
    triedToConnect = true;
    if (displayName.isEmpty())
        return nullptr;
    xcb_connection_t* candidate = xcb_connect(displayName.constData(), nullptr);
    if (xcb_connection_has_error(candidate)) {
        xcb_disconnect(candidate);
        return nullptr;
    }
    open = candidate;
    rootWindow = xcb_setup_roots_iterator(xcb_get_setup(open)).data->root;
    readModifierMapping();
    // A held key then repeats its press without a release in between, which tells a
    // repeat from a new press.
    X11Reply<xcb_xkb_use_extension_reply_t> xkb(
        xcb_xkb_use_extension_reply(open, xcb_xkb_use_extension(open, 1, 0), nullptr));
    if (xkb && xkb->supported)
        std::free(xcb_xkb_per_client_flags_reply(
            open,
            xcb_xkb_per_client_flags(open, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                     XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0),
            nullptr));
    reader = std::make_unique<X11EventReader>(open, std::move(handler));
    return open;
}

void X11EventConnection::readModifierMapping()
{
    const xcb_setup_t* setup = xcb_get_setup(open);
    const int keyCount = setup->max_keycode - setup->min_keycode + 1;
    X11Reply<xcb_get_modifier_mapping_reply_t> modifiers(
        xcb_get_modifier_mapping_reply(open, xcb_get_modifier_mapping(open), nullptr));
    X11Reply<xcb_get_keyboard_mapping_reply_t> keyboard(xcb_get_keyboard_mapping_reply(
        open, xcb_get_keyboard_mapping(open, setup->min_keycode, std::uint8_t(keyCount)), nullptr));
    if (!modifiers || !keyboard)
        return;
    const xcb_keycode_t* modifierKeys = xcb_get_modifier_mapping_keycodes(modifiers.get());
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(keyboard.get());
    const int perKey = keyboard->keysyms_per_keycode;
    const auto has = [&](xcb_keycode_t key, xcb_keysym_t wanted) {
        if (key < setup->min_keycode || key > setup->max_keycode)
            return false;
        const xcb_keysym_t* first = symbols + (key - setup->min_keycode) * perKey;
        return std::find(first, first + perKey, wanted) != first + perKey;
    };
    // Shift, Lock and Control are fixed; Mod1 to Mod5 hold whatever the keymap says.
    for (int modifier = 3; modifier < 8; ++modifier) {
        const std::uint16_t bit = std::uint16_t(1u << modifier);
        for (int i = 0; i < modifiers->keycodes_per_modifier; ++i) {
            const xcb_keycode_t key = modifierKeys[modifier * modifiers->keycodes_per_modifier + i];
            if (has(key, numLockSym))
                numLock = bit;
            if (has(key, altLeftSym) || has(key, altRightSym))
                alt = bit;
            if (has(key, superLeftSym) || has(key, superRightSym))
                super = bit;
        }
    }
}

quint64 X11EventConnection::keyFlags(std::uint16_t state) const
{
    quint64 flags = 0;
    if (state & XCB_MOD_MASK_SHIFT)
        flags |= keyFlag::shift;
    if (state & XCB_MOD_MASK_CONTROL)
        flags |= keyFlag::command;
    if (state & alt)
        flags |= keyFlag::option;
    if (state & super)
        flags |= keyFlag::control;
    if (state & XCB_MOD_MASK_LOCK)
        flags |= keyFlag::capsLock;
    return flags;
}

std::uint16_t X11EventConnection::stateOf(quint32 modifiers) const
{
    std::uint16_t state = 0;
    if (modifiers & 0x100)
        state |= XCB_MOD_MASK_CONTROL;
    if (modifiers & 0x200)
        state |= XCB_MOD_MASK_SHIFT;
    if (modifiers & 0x800)
        state |= alt;
    if (modifiers & 0x1000)
        state |= super;
    return state;
}

void X11EventConnection::deliverPendingEvents()
{
    if (!open)
        return;
    // A reply comes after every event the server sent before it.
    std::free(xcb_get_input_focus_reply(open, xcb_get_input_focus(open), nullptr));
    reader->readEvents();
}

} // namespace quorvel
