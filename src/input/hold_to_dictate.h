#pragma once

#include "input/hold_gate.h"
#include "input/session_tap.h"
#include "platform/event_taps.h"
#include "platform/scheduler.h"

#include <QObject>

#include <functional>

namespace quorvel {

class Accessibility;
class Preferences;

// The key held (or tapped) for dictation: one trigger for the process. While a key is
// chosen it listens to the session's keys and clicks through a tap that never takes an
// event from the applications, decides between a tap and a hold, and asks the send flow
// through its hooks to start or end dictation.
class HoldToDictate : public QObject {
    Q_OBJECT
public:
    // What the send flow does for the trigger.
    struct Hooks {
        std::function<void()> startHoldDictation;
        // Starts dictation when nothing listens, ends it when dictation listens.
        std::function<void()> startTapDictation;
        // Ends the dictation a hold started, if one did.
        std::function<void()> stopHoldDictation;
    };

    // Without the permission the trigger tries again this long after.
    static constexpr Scheduler::Duration permissionRetryDelay = std::chrono::seconds(5);

    HoldToDictate(EventTaps& taps, const Accessibility& accessibility, const Preferences& preferences,
                  Scheduler& scheduler, QObject* parent = nullptr);

    Hooks hooks;

    // The key code of the held key; 0 is off.
    int key() const { return heldKey; }
    // A tap of the key starts dictation and the next ends it, instead of holding.
    bool tapToToggle() const { return gate.tapToToggle; }
    HoldGate::State state() const { return gate.state; }
    bool isRunning() const { return tap.isRunning(); }

    // Takes the key and its mode from the settings, at launch and after each change: key 0
    // stops the trigger, another starts it unless it runs, and a running trigger uses the
    // new key at once.
    void refresh();
    // While the dictation key is being chosen the trigger stays off, so the old key
    // starts nothing; unpausing takes the stored key again.
    void setPaused(bool on);
    bool isPaused() const { return paused; }
    // Makes the listening tap. Without the Accessibility permission it tries again later,
    // while the key is set; when the desktop gives no tap, it stays off until a refresh.
    void start();
    // Ends the tap and settles a pending or running hold at once.
    void stop();

    void perform(HoldGate::Step step);

private:
    EventTaps::Verdict handle(const EventTaps::Event& event);
    void delayElapsed();

    const Accessibility& accessibility;
    const Preferences& preferences;
    Scheduler& scheduler;
    int heldKey = 0;
    bool paused = false;
    HoldGate gate;
    Scheduler::Duration pressedAt{}; // read only for a release after a press
    ScopedTimer holdDelay;
    ScopedTimer permissionRetry;
    SessionTap tap;
};

} // namespace quorvel
