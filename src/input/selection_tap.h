#pragma once

#include "platform/event_taps.h"
#include "platform/input_grab.h"

#include <QPointF>

#include <functional>
#include <optional>

namespace quorvel {

class Screens;

// Feeds the area selector while another application stays active: the session's pointer
// and keys arrive as calls of its handlers, and while it runs clicks, drags, scrolling
// and keys never reach the application underneath. Points are global, origin at the
// bottom left of the main screen.
class SelectionTap {
public:
    struct Handlers {
        std::function<void(QPointF)> moved;
        std::function<void(QPointF)> down;
        std::function<void(QPointF)> dragged;
        std::function<void()> up;
        std::function<void()> cancel;
        std::function<void()> spaceDown;
        std::function<void()> spaceUp;
        std::function<void(bool optionDown)> option;
    };

    SelectionTap(InputGrab& grabs, const Screens& screens);
    ~SelectionTap();
    SelectionTap(const SelectionTap&) = delete;
    SelectionTap& operator=(const SelectionTap&) = delete;

    // False when the desktop gives no grab: the selector then works in its active mode.
    bool start(Handlers handlers);
    void stop();
    bool isRunning() const { return grab.has_value(); }

private:
    EventTaps::Verdict handle(const EventTaps::Event& event);

    InputGrab& grabs;
    const Screens& screens;
    std::optional<InputGrab::GrabId> grab;
    std::optional<Handlers> handlers;
};

} // namespace quorvel
