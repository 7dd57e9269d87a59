#pragma once

#include <Qt>
#include <QtGlobal>

#include <optional>

class QKeyEvent;

namespace quorvel {

// The key codes that the application stores and compares: the virtual key codes of the
// keyboard the shortcuts were first written for. Only this layer translates Qt's keys.
namespace keyCode {
constexpr quint16 returnKey = 36;
constexpr quint16 tab = 48;
constexpr quint16 space = 49;
constexpr quint16 deleteKey = 51;
constexpr quint16 escape = 53;
constexpr quint16 keypadEnter = 76;
constexpr quint16 home = 115;
constexpr quint16 pageUp = 116;
constexpr quint16 forwardDelete = 117;
constexpr quint16 end = 119;
constexpr quint16 pageDown = 121;
constexpr quint16 leftArrow = 123;
constexpr quint16 rightArrow = 124;
constexpr quint16 downArrow = 125;
constexpr quint16 upArrow = 126;
} // namespace keyCode

// The key code of a named key (Return, Tab, Space, Escape, the arrows, Home, End, the
// page keys, the delete keys) pressed in one of our windows; none for keys that type
// characters.
std::optional<quint16> keyCodeOf(const QKeyEvent& event);

// Command is Ctrl and Control is Super (Meta) on this desktop.
bool holdsCommandOrControl(Qt::KeyboardModifiers modifiers);

} // namespace quorvel
