#pragma once

#include "platform/input_monitor.h"

namespace quorvel::sim {

// Input in the simulated desktop's other applications. Tests click and press keys there;
// installed monitors see each event at once, in the order they were added.
class SimInputMonitor final : public InputMonitor {
public:
    std::optional<MonitorId> addGlobalMouseDownMonitor(std::function<void(const MouseDown&)> handler) override;
    std::optional<MonitorId> addGlobalKeyDownMonitor(std::function<void(const KeyDown&)> handler) override;
    void removeMonitor(MonitorId id) override { handlers.remove(id); }

    // Scripting.
    void clickElsewhere(QPointF location, MouseButton button = MouseButton::left);
    void pressKeyElsewhere(std::uint16_t keyCode);
    // A desktop that refuses to create monitors, as one without the permission would.
    void setRefusesMonitors(bool refusing) { refuses = refusing; }
    std::size_t installedMonitorCount() const { return handlers.size(); }

private:
    bool refuses = false;
    InputMonitorHandlers handlers;
};

} // namespace quorvel::sim
