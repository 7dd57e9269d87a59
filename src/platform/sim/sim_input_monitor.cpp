#include "platform/sim/sim_input_monitor.h"

namespace quorvel::sim {

std::optional<InputMonitor::MonitorId>
SimInputMonitor::addGlobalMouseDownMonitor(std::function<void(const MouseDown&)> handler)
{
    return refuses ? std::nullopt : std::optional(handlers.addMouseDown(std::move(handler)));
}

std::optional<InputMonitor::MonitorId>
SimInputMonitor::addGlobalKeyDownMonitor(std::function<void(const KeyDown&)> handler)
{
    return refuses ? std::nullopt : std::optional(handlers.addKeyDown(std::move(handler)));
}

void SimInputMonitor::clickElsewhere(QPointF location, MouseButton button)
{
    handlers.deliver(MouseDown{location, button});
}

void SimInputMonitor::pressKeyElsewhere(std::uint16_t keyCode)
{
    handlers.deliver(KeyDown{keyCode});
}

} // namespace quorvel::sim
