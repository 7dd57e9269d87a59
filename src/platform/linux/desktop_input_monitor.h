#pragma once

#include "platform/input_monitor.h"

namespace quorvel {

// Qt reports only the input that reaches this application's own windows; watching other
// applications would need the X server's input extension, which this build does not use.
// So no global monitor can be made here: panels that close on a click elsewhere close on
// clicks in our own windows only, and on Esc only while they have the focus.
class DesktopInputMonitor final : public InputMonitor {
public:
    std::optional<MonitorId> addGlobalMouseDownMonitor(std::function<void(const MouseDown&)>) override
    {
        return std::nullopt;
    }
    std::optional<MonitorId> addGlobalKeyDownMonitor(std::function<void(const KeyDown&)>) override
    {
        return std::nullopt;
    }
    void removeMonitor(MonitorId) override {}
};

} // namespace quorvel
