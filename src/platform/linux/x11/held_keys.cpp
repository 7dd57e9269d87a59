#include "platform/linux/x11/held_keys.h"

#include "platform/key_codes.h"

namespace quorvel {

std::optional<quint64> HeldKeys::modifierFlag(quint32 keyCode)
{
    // By position, as everywhere in the platform layer: Command is Ctrl, Option is Alt and
    // Control is Super. Caps Lock is left out: it locks rather than being held.
    switch (keyCode) {
    case 0x36: // right Command
    case 0x37:
        return keyFlag::command;
    case 0x38: // Shift
    case 0x3C:
        return keyFlag::shift;
    case 0x3A: // Option
    case 0x3D:
        return keyFlag::option;
    case 0x3B: // Control
    case 0x3E:
        return keyFlag::control;
    case 0x3F:
        return keyFlag::function;
    default:
        return std::nullopt;
    }
}

bool HeldKeys::press(quint32 keyCode)
{
    if (keys.contains(keyCode))
        return true;
    keys.insert(keyCode);
    return false;
}

quint64 HeldKeys::flags() const
{
    quint64 held = 0;
    for (const quint32 key : keys)
        held |= modifierFlag(key).value_or(0);
    return held;
}

} // namespace quorvel
