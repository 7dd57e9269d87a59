#pragma once

#include "platform/event_taps.h"

#include <optional>

namespace quorvel {

// One tap on the session's input, owned: made and enabled together, disabled and removed
// together, and removed with its owner.
class SessionTap {
public:
    explicit SessionTap(EventTaps& taps)
        : taps(taps)
    {
    }
    ~SessionTap() { stop(); }
    SessionTap(const SessionTap&) = delete;
    SessionTap& operator=(const SessionTap&) = delete;

    bool isRunning() const { return tap.has_value(); }

    // False when the desktop gives no tap. A running tap is kept as it is.
    bool start(const EventTaps::Options& options, EventTaps::Callback callback)
    {
        if (!tap) {
            tap = taps.createTap(options, std::move(callback));
            if (tap)
                taps.setEnabled(*tap, true);
        }
        return tap.has_value();
    }

    void stop()
    {
        if (!tap)
            return;
        taps.setEnabled(*tap, false);
        taps.removeTap(*tap);
        tap.reset();
    }

private:
    EventTaps& taps;
    std::optional<EventTaps::TapId> tap;
};

} // namespace quorvel
