#pragma once

#include <Qt>
#include <QtGlobal>

#include <optional>

namespace quorvel {

// Keys are stored and shown in one vocabulary everywhere: the key codes that stored
// shortcuts use (by physical position, independent of the layout) and their key-event
// flags. Only the platform layer translates to and from Linux's evdev codes.
namespace keyFlag {
inline constexpr quint64 capsLock = 0x10000;
inline constexpr quint64 shift = 0x20000;
inline constexpr quint64 control = 0x40000;
inline constexpr quint64 option = 0x80000;
inline constexpr quint64 command = 0x100000;
inline constexpr quint64 numericPad = 0x200000;
inline constexpr quint64 function = 0x800000;
// The four modifiers a shortcut or a held key can carry.
inline constexpr quint64 modifiers = shift | control | option | command;
} // namespace keyFlag

// The named keys that the application's own lists and pickers read.
namespace listKeys {
inline constexpr quint16 returnKey = 36;
inline constexpr quint16 tabKey = 48;
inline constexpr quint16 escapeKey = 53;
inline constexpr quint16 enterKey = 76;
inline constexpr quint16 downKey = 125;
inline constexpr quint16 upKey = 126;
// A key press whose position Qt did not report: matched by what it typed alone.
inline constexpr quint16 unknownKeyCode = 0xFFFF;
} // namespace listKeys

// X key codes (what Qt reports as the native scan code on X11) are evdev codes moved up by 8.
inline constexpr quint32 xKeycodeOffset = 8;

// The Linux input (evdev) code of the key at the same position. The modifier keys map by
// their place in a shortcut: the command flag is Ctrl, option is Alt, control is Super.
std::optional<quint32> evdevCodeForKeyCode(quint32 keyCode);
std::optional<quint32> keyCodeForEvdevCode(quint32 evdevCode);

// The key code of a key pressed in one of our own windows, from Qt's key: the named keys
// (Return, keypad Enter, Tab, Space, the delete keys, Escape, Home, End, the page keys and
// the arrows); none for the keys that type characters.
std::optional<quint32> keyCodeForQtKey(int qtKey, Qt::KeyboardModifiers modifiers);
// The keyFlag bits of Qt's modifiers, with the same mapping as above.
quint64 keyFlagsForQtModifiers(Qt::KeyboardModifiers modifiers);

// One key press as the rest of the application sees it.
struct KeyPress {
    quint32 keyCode = 0;
    quint64 flags = 0; // keyFlag bits
};

} // namespace quorvel
