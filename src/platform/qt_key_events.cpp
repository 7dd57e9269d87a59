#include "platform/qt_key_events.h"

#include <QKeyEvent>

namespace quorvel {

namespace {

// X key codes (what Qt reports as the native scan code on X11) are evdev codes moved up by 8.
constexpr quint32 xKeycodeOffset = 8;

} // namespace

std::optional<KeyPress> keyPressOf(const QKeyEvent& event)
{
    const quint64 flags = keyFlagsForQtModifiers(event.modifiers());
    const quint32 scanCode = event.nativeScanCode();
    if (scanCode >= xKeycodeOffset)
        if (const auto keyCode = keyCodeForEvdevCode(scanCode - xKeycodeOffset))
            return KeyPress{*keyCode, flags};
    if (const auto keyCode = keyCodeForQtKey(event.key(), event.modifiers()))
        return KeyPress{*keyCode, flags};
    return std::nullopt;
}

} // namespace quorvel
