#pragma once

#include "platform/input_monitor.h"

#include <QByteArray>

#include <memory>

#include <xcb/xcb.h>

namespace quorvel {

class Screens;
class X11Connection;
class X11EventReader;

// Watches other applications' clicks and keys through the X server's raw input events,
// which every client may observe and none can swallow. It has its own connection to the
// server, made when the first monitor is added; without an X server with the input
// extension (Wayland, a test run on the offscreen platform) no monitor can be made.
// Raw events do not say which window they went to, so a click while the pointer is over
// one of our own windows and a key while one of them has the focus count as ours and are
// left to Qt.
class X11InputMonitor final : public InputMonitor {
public:
    // `displayName` empty: the application does not run on an X server.
    X11InputMonitor(const Screens& screens, QByteArray displayName);
    ~X11InputMonitor() override;

    std::optional<MonitorId> addGlobalMouseDownMonitor(std::function<void(const MouseDown&)> handler) override;
    std::optional<MonitorId> addGlobalKeyDownMonitor(std::function<void(const KeyDown&)> handler) override;
    void removeMonitor(MonitorId id) override { handlers.remove(id); }

    // Hands every event the server has sent up to now to the monitors, without waiting
    // for the connection to wake the event loop.
    void deliverPendingEvents();

private:
    bool connectOnce();
    void take(const xcb_generic_event_t& event);
    void buttonPressed(std::uint32_t xButton);
    void keyPressed(std::uint32_t xKeycode);
    std::optional<QPointF> pointerLocation() const;

    const Screens& screens;
    QByteArray displayName;
    bool triedToConnect = false;
    std::unique_ptr<X11Connection> x11;
    xcb_connection_t* connection = nullptr; // x11's
    std::uint32_t root = 0;
    std::uint8_t inputOpcode = 0;
    std::unique_ptr<X11EventReader> events;
    InputMonitorHandlers handlers;
};

} // namespace quorvel
