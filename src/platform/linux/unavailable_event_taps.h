#pragma once

#include "platform/event_taps.h"

namespace quorvel {

// Taps on the session's input are not built for this desktop yet: none can be made, so
// the triggers that need one stay off.
class UnavailableEventTaps final : public EventTaps {
public:
    std::optional<TapId> createTap(const Options&, Callback) override { return std::nullopt; }
    void setEnabled(TapId, bool) override { }
    void removeTap(TapId) override { }
};

} // namespace quorvel
