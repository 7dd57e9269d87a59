#include "platform/qt_key_events.h"

#include <QKeyEvent>

namespace quorvel {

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
