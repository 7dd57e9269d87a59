#pragma once

#include "platform/input_grab.h"

namespace quorvel::sim {

// The simulated session's grab. A test posts events; while a grab is held its callback
// sees them and decides whether they reach the applications.
class SimInputGrab final : public InputGrab {
public:
    std::optional<GrabId> grab(Cursor cursor, EventTaps::Callback callback) override;
    void release(GrabId grab) override;

    // Scripting. True when the event reached the applications.
    bool post(const EventTaps::Event& event);
    // Another client holds a grab, as an open menu of another application does.
    void setHeldElsewhere(bool held) { heldElsewhere = held; }
    bool isHeld() const { return current.has_value(); }
    std::optional<Cursor> cursor() const;

private:
    struct Held {
        GrabId id;
        Cursor cursor;
        EventTaps::Callback callback;
    };

    bool heldElsewhere = false;
    GrabId nextId = 1;
    std::optional<Held> current;
};

} // namespace quorvel::sim
