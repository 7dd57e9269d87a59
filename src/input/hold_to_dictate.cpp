#include "input/hold_to_dictate.h"

#include "model/settings/preferences.h"
#include "platform/accessibility.h"
#include "platform/main_queue.h"

namespace quorvel {

HoldToDictate::HoldToDictate(EventTaps& taps, const Accessibility& accessibility, const Preferences& preferences,
                             QObject* parent)
    : QObject(parent)
    , accessibility(accessibility)
    , preferences(preferences)
    , tap(taps)
{
}

void HoldToDictate::refresh()
{
    heldKey = preferences.holdToDictateKey();
    toggles = preferences.dictationKeyToggles();
    if (heldKey == 0)
        stop();
    else if (!tap.isRunning())
        start();
}

void HoldToDictate::start()
{
    if (!accessibility.isProcessTrusted())
        return;
    using Kind = EventTaps::EventKind;
    const EventTaps::Options options{
        {Kind::flagsChanged, Kind::keyDown, Kind::keyUp, Kind::leftMouseDown, Kind::rightMouseDown,
         Kind::otherMouseDown},
        EventTaps::Placement::tail,
        true,
    };
    tap.start(options, [this](const EventTaps::Event& event) {
        if (heldKey != 0)
            performOnMainRunLoop(this, [this, event] { Q_EMIT inputSeen(event); });
        return EventTaps::Verdict::pass;
    });
}

void HoldToDictate::stop()
{
    tap.stop();
}

} // namespace quorvel
