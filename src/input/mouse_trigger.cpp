#include "input/mouse_trigger.h"

#include "platform/accessibility.h"
#include "platform/main_queue.h"
#include "platform/screens.h"

#include <QLineF>

namespace quorvel {

MouseTrigger::MouseTrigger(EventTaps& taps, const Accessibility& accessibility, const Screens& screens, QObject* parent)
    : QObject(parent)
    , accessibility(accessibility)
    , screens(screens)
    , tap(taps)
{
}

void MouseTrigger::setButton(int button)
{
    if (button == chosenButton)
        return;
    chosenButton = button;
    if (tap.isRunning()) {
        tap.stop();
        if (button != 0)
            start();
    }
}

void MouseTrigger::start()
{
    if (chosenButton == 0 || !accessibility.isProcessTrusted())
        return;
    const EventTaps::Options options{
        {EventTaps::EventKind::otherMouseDown, EventTaps::EventKind::otherMouseUp,
         EventTaps::EventKind::otherMouseDragged},
        EventTaps::Placement::head,
        false,
        // Named, so that a desktop which can only swallow by grabbing takes this one alone.
        {chosenButton},
    };
    tap.start(options, [this](const EventTaps::Event& event) { return filter(event); });
}

void MouseTrigger::stop()
{
    tap.stop();
}

void MouseTrigger::useButton(int button)
{
    setButton(button);
    if (button == 0)
        stop();
    else if (!tap.isRunning())
        start();
}

EventTaps::Verdict MouseTrigger::filter(const EventTaps::Event& event)
{
    // Other buttons work as usual; the chosen one's events never reach the application
    // under the pointer, and what they mean is decided outside the tap.
    if (chosenButton == 0 || event.buttonNumber != chosenButton)
        return EventTaps::Verdict::pass;
    const QList<ScreenInfo> all = screens.screens();
    const qreal top = all.isEmpty() ? 0 : all.first().frame.bottom();
    const QPointF point(event.location.x(), top - event.location.y());
    performOnMainRunLoop(this, [this, kind = event.kind, point] { handle(kind, point); });
    return EventTaps::Verdict::swallow;
}

void MouseTrigger::handle(EventTaps::EventKind kind, QPointF point)
{
    switch (kind) {
    case EventTaps::EventKind::otherMouseDown:
        downAt = point;
        dragging = false;
        return;
    case EventTaps::EventKind::otherMouseUp:
        if (dragging) {
            if (hooks.endDrag)
                hooks.endDrag();
        } else if (downAt && hooks.run) {
            hooks.run(AppAction::palette);
        }
        downAt.reset();
        dragging = false;
        return;
    case EventTaps::EventKind::otherMouseDragged:
        dragged(point);
        return;
    default:
        return;
    }
}

void MouseTrigger::dragged(QPointF point)
{
    if (!downAt)
        return;
    if (!dragging) {
        if (QLineF(*downAt, point).length() <= dragThreshold)
            return;
        if (hooks.run)
            hooks.run(AppAction::screenshot);
        if (!hooks.selectorIsOpen || !hooks.selectorIsOpen()) {
            // Nothing to drag in (a permission may be missing): the gesture ends here.
            downAt.reset();
            return;
        }
        dragging = true;
        if (hooks.beginDrag)
            hooks.beginDrag(*downAt);
    }
    if (hooks.continueDrag)
        hooks.continueDrag(point);
}

} // namespace quorvel
