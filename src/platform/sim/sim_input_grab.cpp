#include "platform/sim/sim_input_grab.h"

namespace quorvel::sim {

std::optional<InputGrab::GrabId> SimInputGrab::grab(Cursor cursor, EventTaps::Callback callback)
{
    if (heldElsewhere || current)
        return std::nullopt;
    current = Held{nextId++, cursor, std::move(callback)};
    return current->id;
}

void SimInputGrab::release(GrabId grab)
{
    if (current && current->id == grab)
        current.reset();
}

bool SimInputGrab::post(const EventTaps::Event& event)
{
    if (!current)
        return true;
    // The callback may release the grab; keep it alive for this call.
    const EventTaps::Callback callback = current->callback;
    return callback(event) == EventTaps::Verdict::pass;
}

std::optional<InputGrab::Cursor> SimInputGrab::cursor() const
{
    return current ? std::optional(current->cursor) : std::nullopt;
}

} // namespace quorvel::sim
