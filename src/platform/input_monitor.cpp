#include "platform/input_monitor.h"

#include <vector>

namespace quorvel {

namespace {

template <typename Event>
void deliverTo(const std::map<InputMonitor::MonitorId, std::function<void(const Event&)>>& handlers, const Event& event)
{
    std::vector<InputMonitor::MonitorId> ids;
    for (const auto& entry : handlers)
        ids.push_back(entry.first);
    for (const auto id : ids) {
        const auto found = handlers.find(id);
        if (found != handlers.end()) {
            const auto handler = found->second; // outlives its own removal
            handler(event);
        }
    }
}

} // namespace

InputMonitor::MonitorId InputMonitorHandlers::addMouseDown(std::function<void(const InputMonitor::MouseDown&)> handler)
{
    mouseDowns.emplace(nextId, std::move(handler));
    return nextId++;
}

InputMonitor::MonitorId InputMonitorHandlers::addKeyDown(std::function<void(const InputMonitor::KeyDown&)> handler)
{
    keyDowns.emplace(nextId, std::move(handler));
    return nextId++;
}

void InputMonitorHandlers::remove(MonitorId id)
{
    mouseDowns.erase(id);
    keyDowns.erase(id);
}

void InputMonitorHandlers::deliver(const InputMonitor::MouseDown& event) const
{
    deliverTo(mouseDowns, event);
}

void InputMonitorHandlers::deliver(const InputMonitor::KeyDown& event) const
{
    deliverTo(keyDowns, event);
}

} // namespace quorvel
