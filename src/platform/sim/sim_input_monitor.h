#pragma once

#include "platform/input_monitor.h"

#include <map>

namespace quorvel::sim {

// Input in the simulated desktop's other applications. Tests click and press keys there;
// installed monitors see each event at once, in the order they were added.
class SimInputMonitor final : public InputMonitor {
public:
    std::optional<MonitorId> addGlobalMouseDownMonitor(std::function<void(const MouseDown&)> handler) override;
    std::optional<MonitorId> addGlobalKeyDownMonitor(std::function<void(const KeyDown&)> handler) override;
    void removeMonitor(MonitorId id) override;

    // Scripting.
    void clickElsewhere(QPointF location, MouseButton button = MouseButton::left);
    void pressKeyElsewhere(std::uint16_t keyCode);
    // A desktop that refuses to create monitors, as one without the permission would.
    void setRefusesMonitors(bool refusing) { refuses = refusing; }
    std::size_t installedMonitorCount() const { return mouseMonitors.size() + keyMonitors.size(); }

private:
    template <typename Event>
    static void deliver(const std::map<MonitorId, std::function<void(const Event&)>>& monitors, const Event& event);

    bool refuses = false;
    MonitorId nextId = 1;
    std::map<MonitorId, std::function<void(const MouseDown&)>> mouseMonitors;
    std::map<MonitorId, std::function<void(const KeyDown&)>> keyMonitors;
};

} // namespace quorvel::sim
