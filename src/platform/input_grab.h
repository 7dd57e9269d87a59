#pragma once

#include "platform/event_taps.h"

#include <cstdint>
#include <optional>

namespace quorvel {

// Takes all of the session's pointer and keyboard input for a surface of this application
// that must see it while another application stays active (the area selector, the Send
// list). Until released, every pointer and key event goes to the grab's callback on the
// main thread, in order; an event it lets pass goes on to the applications where the
// desktop can hand it on (on X11 only pointer motion does: an active grab keeps clicks and
// keys from every other window).
class InputGrab {
public:
    using GrabId = std::uint64_t;
    enum class Cursor { unchanged, crosshair };

    virtual ~InputGrab() = default;

    // None when the desktop refuses, as when another client holds a grab (an open menu
    // does). One grab at a time.
    virtual std::optional<GrabId> grab(Cursor cursor, EventTaps::Callback callback) = 0;
    // Releasing a grab that is gone already does nothing.
    virtual void release(GrabId grab) = 0;
};

} // namespace quorvel
