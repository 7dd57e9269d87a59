#include "input/hold_key_events.h"

#include "model/localized_text.h"
#include "platform/key_codes.h"

#include <array>
#include <utility>

namespace quorvel {

namespace {

using Kind = EventTaps::EventKind;

constexpr quint64 shiftControlOptionCommand = keyFlag::shift | keyFlag::control | keyFlag::option | keyFlag::command;
constexpr quint64 everyModifier = shiftControlOptionCommand | keyFlag::function;

// The modifier keys the key may be, with the flag each holds.
std::optional<quint64> ownFlag(int key)
{
    switch (key) {
    case 54: // right Command
    case 55:
        return keyFlag::command;
    case 56: // Shift
    case 60:
        return keyFlag::shift;
    case 58: // Option
    case 61:
        return keyFlag::option;
    case 59: // Control
    case 62:
        return keyFlag::control;
    case 63:
        return keyFlag::function;
    default:
        return std::nullopt;
    }
}

// Keys are named as a Linux keyboard labels them: Command is Ctrl, Option is Alt and
// Control is Super.
constexpr std::array<std::pair<int, const char*>, 17> names{{
    {0, "Off"},
    {54, "Right Ctrl"},
    {61, "Right Alt"},
    {62, "Right Super"},
    {60, "Right Shift"},
    {55, "Left Ctrl"},
    {58, "Left Alt"},
    {59, "Left Super"},
    {56, "Left Shift"},
    {63, "Fn"},
    {105, "F13"},
    {107, "F14"},
    {113, "F15"},
    {106, "F16"},
    {64, "F17"},
    {79, "F18"},
    {80, "F19"},
}};

bool isMouseDown(Kind kind)
{
    return kind == Kind::leftMouseDown || kind == Kind::rightMouseDown || kind == Kind::otherMouseDown;
}

} // namespace

std::optional<HoldKeyEvent> classifyHoldKeyEvent(int key, const EventTaps::Event& event)
{
    if (const auto own = ownFlag(key)) {
        // A modifier key: its presses and releases come as flag changes, and a press
        // counts only with no other modifier down.
        switch (event.kind) {
        case Kind::flagsChanged:
            if (event.keyCode != key)
                return HoldKeyEvent::interruption;
            // Right Ctrl let go while Left Ctrl is held leaves the Ctrl flag on: the key's own
            // way decides, or the microphone would stay open.
            if (!event.modifierWentDown.value_or((event.flags & *own) != 0))
                return HoldKeyEvent::release;
            return (event.flags & everyModifier & ~*own) ? HoldKeyEvent::interruption : HoldKeyEvent::press;
        case Kind::keyUp:
            return std::nullopt;
        case Kind::keyDown:
            return HoldKeyEvent::interruption;
        default:
            return isMouseDown(event.kind) ? std::optional(HoldKeyEvent::interruption) : std::nullopt;
        }
    }
    // An ordinary key counts with no modifier but Fn down; its repeats mean nothing.
    if (event.kind == Kind::keyDown && event.keyCode == key) {
        if (event.isRepeat)
            return std::nullopt;
        return (event.flags & shiftControlOptionCommand) ? HoldKeyEvent::interruption : HoldKeyEvent::press;
    }
    if (event.kind == Kind::keyUp)
        return event.keyCode == key ? std::optional(HoldKeyEvent::release) : std::nullopt;
    if (event.kind == Kind::keyDown || event.kind == Kind::flagsChanged || isMouseDown(event.kind))
        return HoldKeyEvent::interruption;
    return std::nullopt;
}

std::optional<QString> holdKeyName(int keyCode)
{
    for (const auto& [code, name] : names)
        if (code == keyCode)
            return localizedText(QString::fromLatin1(name));
    return std::nullopt;
}

} // namespace quorvel
