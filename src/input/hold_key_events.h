#pragma once

#include "platform/event_taps.h"

#include <QString>

#include <optional>

namespace quorvel {

// What one event of the session means to the held dictation key.
enum class HoldKeyEvent { press, release, interruption };

// None for an event that means nothing to the key `key` (a key code; not 0).
std::optional<HoldKeyEvent> classifyHoldKeyEvent(int key, const EventTaps::Event& event);

// The name of a key that can be chosen as the held key; none for any other code.
std::optional<QString> holdKeyName(int keyCode);

} // namespace quorvel
