#include "mouse_trigger.h"

#include "platform/accessibility.h"
#include "platform/main_queue.h"

namespace quorvel {

MouseTrigger::MouseTrigger(EventTaps& taps, const Accessibility& accessibility, QObject* parent)
    : QObject(parent)
    , taps(taps)
    , accessibility(accessibility)
{
}

MouseTrigger::~MouseTrigger()
{
    stop();
}

void MouseTrigger::start()
{
    if (tap || !accessibility.isProcessTrusted())
        return;
    const EventTaps::Options options{
        {EventTaps::EventKind::otherMouseDown, EventTaps::EventKind::otherMouseUp, EventTaps::EventKind::otherMouseDragged},
        EventTaps::Placement::head,
        false,
    };
    tap = taps.createTap(options, [this](const EventTaps::Event& event) { return filter(event); });
    if (tap)
        taps.setEnabled(*tap, true);
}

void MouseTrigger::stop()
{
    if (!tap)
        return;
    taps.setEnabled(*tap, false);
    taps.removeTap(*tap);
    tap.reset();
}

void MouseTrigger::useButton(int button)
{
    setButton(button);
    if (button == 0)
        stop();
    else if (!tap)
        start();
}

EventTaps::Verdict MouseTrigger::filter(const EventTaps::Event& event)
{
    // Other buttons work as usual; the chosen one's events never reach the application
    // under the pointer, and what they mean is decided outside the tap.
    if (chosenButton == 0 || event.buttonNumber != chosenButton)
        return EventTaps::Verdict::pass;
    performOnMainRunLoop(this, [this, kind = event.kind, location = event.location] {
        Q_EMIT buttonEvent(kind, location);
    });
    return EventTaps::Verdict::swallow;
}

} // namespace quorvel
