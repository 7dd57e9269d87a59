#pragma once

#include "input/session_tap.h"
#include "platform/event_taps.h"

#include <QObject>

namespace quorvel {

class Accessibility;
class Preferences;

// The key held (or tapped) for dictation: one trigger for the process. While a key is
// chosen it listens to the session's keys and clicks through a tap that never takes an
// event from the applications, and hands each event on as `inputSeen`.
class HoldToDictate : public QObject {
    Q_OBJECT
public:
    HoldToDictate(EventTaps& taps, const Accessibility& accessibility, const Preferences& preferences,
                  QObject* parent = nullptr);

    // The key code of the held key; 0 is off.
    int key() const { return heldKey; }
    // A tap of the key starts dictation and the next ends it, instead of holding.
    bool tapToToggle() const { return toggles; }
    bool isRunning() const { return tap.isRunning(); }

    // Takes the key and its mode from the settings, at launch and after each change: key 0
    // stops the trigger, another starts it unless it runs, and a running trigger uses the
    // new key at once.
    void refresh();
    // Makes the listening tap; nothing without the Accessibility permission or when the
    // desktop gives no tap.
    void start();
    void stop();

Q_SIGNALS:
    // A key, modifier or click seen while the trigger runs, on the main thread.
    void inputSeen(const quorvel::EventTaps::Event& event);

private:
    const Accessibility& accessibility;
    const Preferences& preferences;
    int heldKey = 0;
    bool toggles = false;
    SessionTap tap;
};

} // namespace quorvel
