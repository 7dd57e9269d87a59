#include "input/hold_to_dictate.h"

#include "input/hold_key_events.h"
#include "model/settings/preferences.h"
#include "platform/accessibility.h"
#include "platform/main_queue.h"

namespace quorvel {

namespace {

void call(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

} // namespace

HoldToDictate::HoldToDictate(EventTaps& taps, const Accessibility& accessibility, const Preferences& preferences,
                             Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , accessibility(accessibility)
    , preferences(preferences)
    , scheduler(scheduler)
    , tap(taps)
{
}

void HoldToDictate::refresh()
{
    heldKey = preferences.holdToDictateKey();
    gate.tapToToggle = preferences.dictationKeyToggles();
    if (heldKey == 0 || paused)
        stop();
    else if (!tap.isRunning())
        start();
}

void HoldToDictate::setPaused(bool on)
{
    paused = on;
    refresh();
}

void HoldToDictate::start()
{
    if (!accessibility.isProcessTrusted()) {
        // At most one retry is pending; it starts the trigger once the permission is there.
        if (!permissionRetry.isActive())
            permissionRetry.start(scheduler, permissionRetryDelay, [this] { refresh(); });
        return;
    }
    using Kind = EventTaps::EventKind;
    const EventTaps::Options options{
        {Kind::flagsChanged, Kind::keyDown, Kind::keyUp, Kind::leftMouseDown, Kind::rightMouseDown,
         Kind::otherMouseDown},
        EventTaps::Placement::tail,
        true,
        {},
    };
    tap.start(options, [this](const EventTaps::Event& event) { return handle(event); });
}

void HoldToDictate::stop()
{
    tap.stop();
    perform(gate.settle());
}

EventTaps::Verdict HoldToDictate::handle(const EventTaps::Event& event)
{
    // The gate changes at once; what it asks for runs on a later turn, never inside the tap.
    if (heldKey == 0)
        return EventTaps::Verdict::pass;
    const auto meaning = classifyHoldKeyEvent(heldKey, event);
    if (!meaning)
        return EventTaps::Verdict::pass;
    HoldGate::Step step = HoldGate::Step::none;
    switch (*meaning) {
    case HoldKeyEvent::press:
        step = gate.press();
        break;
    case HoldKeyEvent::interruption:
        step = gate.interruption();
        break;
    case HoldKeyEvent::release:
        step = gate.release(std::chrono::duration<double>(scheduler.now() - pressedAt).count());
        break;
    }
    performOnMainRunLoop(this, [this, step] { perform(step); });
    return EventTaps::Verdict::pass;
}

void HoldToDictate::perform(HoldGate::Step step)
{
    switch (step) {
    case HoldGate::Step::none:
        return;
    case HoldGate::Step::arm: {
        pressedAt = scheduler.now();
        if (gate.tapToToggle)
            return;
        // The delay is read each time, so a change applies to the next hold.
        const auto delay = std::chrono::duration<double>(preferences.holdToDictateDelay());
        holdDelay.start(scheduler, std::chrono::duration_cast<Scheduler::Duration>(delay), [this] { delayElapsed(); });
        return;
    }
    case HoldGate::Step::cancel:
        holdDelay.cancel();
        return;
    case HoldGate::Step::start:
        holdDelay.cancel();
        call(hooks.startHoldDictation);
        return;
    case HoldGate::Step::stop:
        call(hooks.stopHoldDictation);
        return;
    case HoldGate::Step::toggle:
        call(hooks.startTapDictation);
        return;
    }
}

void HoldToDictate::delayElapsed()
{
    perform(gate.delayElapsed());
}

} // namespace quorvel
