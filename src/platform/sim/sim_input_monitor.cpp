#include "sim_input_monitor.h"

#include <vector>

namespace quorvel::sim {

std::optional<InputMonitor::MonitorId>
SimInputMonitor::addGlobalMouseDownMonitor(std::function<void(const MouseDown&)> handler)
{
    if (refuses)
        return std::nullopt;
    mouseMonitors.emplace(nextId, std::move(handler));
    return nextId++;
}

std::optional<InputMonitor::MonitorId>
SimInputMonitor::addGlobalKeyDownMonitor(std::function<void(const KeyDown&)> handler)
{
    if (refuses)
        return std::nullopt;
    keyMonitors.emplace(nextId, std::move(handler));
    return nextId++;
}

void SimInputMonitor::removeMonitor(MonitorId id)
{
    mouseMonitors.erase(id);
    keyMonitors.erase(id);
}

template <typename Event>
void SimInputMonitor::deliver(const std::map<MonitorId, std::function<void(const Event&)>>& monitors,
                              const Event& event)
{
    // A handler may remove monitors, its own included, so each one is looked up afresh.
    std::vector<MonitorId> ids;
    for (const auto& [id, handler] : monitors)
        ids.push_back(id);
    for (const MonitorId id : ids) {
        const auto found = monitors.find(id);
        if (found != monitors.end()) {
            const auto handler = found->second;
            handler(event);
        }
    }
}

void SimInputMonitor::clickElsewhere(QPointF location, MouseButton button)
{
    deliver(mouseMonitors, MouseDown{location, button});
}

void SimInputMonitor::pressKeyElsewhere(std::uint16_t keyCode)
{
    deliver(keyMonitors, KeyDown{keyCode});
}

} // namespace quorvel::sim
