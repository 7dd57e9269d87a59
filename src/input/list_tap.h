#pragma once

#include "platform/event_taps.h"
#include "platform/input_grab.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace quorvel {

class Screens;

// Feeds the Send-list panel while another application stays active: typed keys go to the
// list's key handler, and a press that begins inside the panel reaches the panel as its
// own mouse events until its release, even when dragged outside.
class ListTap {
public:
    // The key code, what it typed (none when unknown), and whether Shift was down.
    using KeyHandler = std::function<void(quint16 keyCode, const std::optional<QString>& characters, bool shift)>;

    ListTap(InputGrab& grabs, const Screens& screens);
    ~ListTap();
    ListTap(const ListTap&) = delete;
    ListTap& operator=(const ListTap&) = delete;

    // False when the desktop gives no grab: the list then handles its keys itself.
    bool start(QWidget* panel, KeyHandler onKey);
    void stop();
    bool isRunning() const { return grab.has_value(); }

private:
    EventTaps::Verdict handle(const EventTaps::Event& event);
    void sendToPanel(EventTaps::EventKind kind, QPointF point);

    InputGrab& grabs;
    const Screens& screens;
    std::optional<InputGrab::GrabId> grab;
    QPointer<QWidget> panel;
    KeyHandler onKey;
    bool pressedInside = false;
};

} // namespace quorvel
