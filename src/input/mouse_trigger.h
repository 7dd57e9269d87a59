#pragma once

#include "input/session_tap.h"
#include "platform/event_taps.h"

#include <QObject>
#include <QPointF>

namespace quorvel {

class Accessibility;

// The side mouse button that starts a send: one trigger for the process. While it runs,
// a tap at the head of the session's input takes the chosen button's events away from
// the applications and hands them on as `buttonEvent`.
class MouseTrigger : public QObject {
    Q_OBJECT
public:
    MouseTrigger(EventTaps& taps, const Accessibility& accessibility, QObject* parent = nullptr);

    // The other mouse button it reacts to; 0 is none.
    int button() const { return chosenButton; }
    void setButton(int button) { chosenButton = button; }
    bool isRunning() const { return tap.isRunning(); }

    // Makes the tap; nothing without the Accessibility permission or when the desktop
    // gives no tap. A running trigger keeps its tap.
    void start();
    void stop();

    // What the setting does at launch and at every change: the trigger takes the button;
    // none stops it, another starts it unless it runs already.
    void useButton(int button);

Q_SIGNALS:
    // A down, drag or up of the chosen button, on a later turn of the main thread.
    void buttonEvent(quorvel::EventTaps::EventKind kind, QPointF location);

private:
    EventTaps::Verdict filter(const EventTaps::Event& event);

    const Accessibility& accessibility;
    int chosenButton = 0;
    SessionTap tap;
};

} // namespace quorvel
