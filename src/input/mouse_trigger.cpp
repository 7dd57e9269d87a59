#include "input/mouse_trigger.h"

#include "platform/accessibility.h"
#include "platform/main_queue.h"

namespace quorvel {

MouseTrigger::MouseTrigger(EventTaps& taps, const Accessibility& accessibility, QObject* parent)
    : QObject(parent)
    , accessibility(accessibility)
    , tap(taps)
{
}

void MouseTrigger::start()
{
    if (!accessibility.isProcessTrusted())
        return;
    const EventTaps::Options options{
        {EventTaps::EventKind::otherMouseDown, EventTaps::EventKind::otherMouseUp,
         EventTaps::EventKind::otherMouseDragged},
        EventTaps::Placement::head,
        false,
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
    performOnMainRunLoop(this,
                         [this, kind = event.kind, location = event.location] { Q_EMIT buttonEvent(kind, location); });
    return EventTaps::Verdict::swallow;
}

} // namespace quorvel
