#pragma once

#include "platform/event_taps.h"

#include <QList>

#include <map>

namespace quorvel::sim {

// The simulated session's input taps. A test posts events; each enabled tap that asks
// for the event's kind sees it, head-placed taps first, until one swallows it.
class SimEventTaps final : public EventTaps {
public:
    std::optional<TapId> createTap(const Options& options, Callback callback) override;
    void setEnabled(TapId tap, bool enabled) override;
    void removeTap(TapId tap) override;

    // Scripting. True when the event reached the applications, false when a tap swallowed it.
    bool post(const Event& event);
    // A desktop that refuses taps, as one without the permission would.
    void setRefusesTaps(bool refusing) { refuses = refusing; }

    struct TapState {
        Options options;
        bool enabled = false;
    };
    // The taps that exist, in the order they see events.
    QList<TapState> taps() const;

private:
    struct Tap {
        TapState state;
        Callback callback;
    };

    bool refuses = false;
    TapId nextId = 1;
    QList<TapId> order;
    std::map<TapId, Tap> byId;
};

} // namespace quorvel::sim
