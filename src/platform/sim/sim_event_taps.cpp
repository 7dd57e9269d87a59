#include "platform/sim/sim_event_taps.h"

namespace quorvel::sim {

namespace {

bool isMouseEvent(EventTaps::EventKind kind)
{
    using Kind = EventTaps::EventKind;
    return kind != Kind::keyDown && kind != Kind::keyUp && kind != Kind::flagsChanged;
}

} // namespace

std::optional<EventTaps::TapId> SimEventTaps::createTap(const Options& options, Callback callback)
{
    if (refuses)
        return std::nullopt;
    const TapId id = nextId++;
    byId.emplace(id, Tap{{options, false}, std::move(callback)});
    if (options.placement == Placement::head)
        order.prepend(id);
    else
        order.append(id);
    return id;
}

void SimEventTaps::setEnabled(TapId tap, bool enabled)
{
    const auto found = byId.find(tap);
    if (found != byId.end())
        found->second.state.enabled = enabled;
}

void SimEventTaps::removeTap(TapId tap)
{
    byId.erase(tap);
    order.removeAll(tap);
}

bool SimEventTaps::post(const Event& event)
{
    // A callback may remove taps; walk a copy and skip what is gone.
    const QList<TapId> current = order;
    for (const TapId id : current) {
        const auto found = byId.find(id);
        if (found == byId.end())
            continue;
        const Tap& tap = found->second;
        if (!tap.state.enabled || !tap.state.options.kinds.contains(event.kind))
            continue;
        const QSet<int>& buttons = tap.state.options.buttonNumbers;
        if (isMouseEvent(event.kind) && !buttons.isEmpty() && !buttons.contains(event.buttonNumber))
            continue;
        const Callback callback = tap.callback;
        const bool listenOnly = tap.state.options.listenOnly;
        if (callback(event) == Verdict::swallow && !listenOnly)
            return false;
    }
    return true;
}

QList<SimEventTaps::TapState> SimEventTaps::taps() const
{
    QList<TapState> states;
    for (const TapId id : order)
        states.append(byId.at(id).state);
    return states;
}

} // namespace quorvel::sim
