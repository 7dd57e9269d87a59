#pragma once

#include "input/session_tap.h"
#include "model/app_action.h"
#include "platform/event_taps.h"

#include <QObject>
#include <QPointF>

#include <functional>
#include <optional>

namespace quorvel {

class Accessibility;
class Screens;

// The side mouse button that starts a send: one trigger for the process. While it runs,
// a tap at the head of the session's input takes the chosen button's events away from
// the applications. A click opens the Send list; a drag selects an area for a
// screenshot in one gesture, from where the button went down.
class MouseTrigger : public QObject {
    Q_OBJECT
public:
    // What the send flow and the area selector do for the trigger.
    struct Hooks {
        // Runs the action with the source "mouse" and every other option at its default.
        std::function<void(AppAction)> run;
        // Whether the area selector is open (a screenshot run may fail to open it).
        std::function<bool()> selectorIsOpen;
        std::function<void(QPointF)> beginDrag;
        std::function<void(QPointF)> continueDrag;
        std::function<void()> endDrag;
    };

    // A move counts as a drag only when it goes further than this from the press, in points.
    static constexpr qreal dragThreshold = 6.0;

    MouseTrigger(EventTaps& taps, const Accessibility& accessibility, const Screens& screens,
                 QObject* parent = nullptr);

    Hooks hooks;

    // The other mouse button it reacts to; 0 is none.
    int button() const { return chosenButton; }
    // A running trigger takes the new button at once.
    void setButton(int button);
    bool isRunning() const { return tap.isRunning(); }

    // Makes the tap; nothing without the Accessibility permission or when the desktop
    // gives no tap. A running trigger keeps its tap.
    void start();
    void stop();

    // What the setting does at launch and at every change: the trigger takes the button;
    // none stops it, another starts it unless it runs already.
    void useButton(int button);

    // One event of the chosen button, at a point in screen coordinates with the origin at
    // the bottom left of the main screen.
    void handle(EventTaps::EventKind kind, QPointF point);

private:
    EventTaps::Verdict filter(const EventTaps::Event& event);
    void dragged(QPointF point);

    const Accessibility& accessibility;
    const Screens& screens;
    int chosenButton = 0;
    std::optional<QPointF> downAt;
    bool dragging = false;
    SessionTap tap;
};

} // namespace quorvel
