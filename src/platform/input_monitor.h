#pragma once

#include <QPointF>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace quorvel {

// Watches input that goes to other applications, without taking it from them. Events in
// the application's own windows are not reported here: Qt delivers those. Handlers run on
// the main thread.
class InputMonitor {
public:
    using MonitorId = std::uint64_t;

    enum class MouseButton { left, right, other };
    struct MouseDown {
        QPointF location; // points, origin at the bottom left of the main screen
        MouseButton button = MouseButton::left;
    };
    struct KeyDown {
        std::uint16_t keyCode = 0; // a virtual key code: Esc is 53
    };
    static constexpr std::uint16_t escapeKeyCode = 53;

    virtual ~InputMonitor() = default;

    // None when the desktop does not let this process watch that kind of input.
    virtual std::optional<MonitorId> addGlobalMouseDownMonitor(std::function<void(const MouseDown&)> handler) = 0;
    virtual std::optional<MonitorId> addGlobalKeyDownMonitor(std::function<void(const KeyDown&)> handler) = 0;
    // Removing a monitor that is gone already does nothing.
    virtual void removeMonitor(MonitorId id) = 0;
};

// The handlers an input monitor service keeps, for its implementations to share.
class InputMonitorHandlers {
public:
    using MonitorId = InputMonitor::MonitorId;

    MonitorId addMouseDown(std::function<void(const InputMonitor::MouseDown&)> handler);
    MonitorId addKeyDown(std::function<void(const InputMonitor::KeyDown&)> handler);
    void remove(MonitorId id);

    bool watchMouseDowns() const { return !mouseDowns.empty(); }
    bool watchKeyDowns() const { return !keyDowns.empty(); }
    std::size_t size() const { return mouseDowns.size() + keyDowns.size(); }

    // Runs the handlers in the order they were added. A handler may remove monitors, its
    // own included: a removed one is not run any more.
    void deliver(const InputMonitor::MouseDown& event) const;
    void deliver(const InputMonitor::KeyDown& event) const;

private:
    MonitorId nextId = 1;
    std::map<MonitorId, std::function<void(const InputMonitor::MouseDown&)>> mouseDowns;
    std::map<MonitorId, std::function<void(const InputMonitor::KeyDown&)>> keyDowns;
};

} // namespace quorvel
