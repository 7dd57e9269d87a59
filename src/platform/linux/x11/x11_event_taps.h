#pragma once

#include "platform/event_taps.h"
#include "platform/linux/x11/held_keys.h"
#include "platform/linux/x11/x11_event_connection.h"

#include <QList>
#include <QSet>

namespace quorvel {

// The session's input taps on an X server, read on the main thread.
//
// A listening tap reads the raw events of the input extension on the root window, which
// every client may observe and none can take away. A tap that may swallow holds passive
// grabs of its buttons on the root window: the server hands each press of them to us
// first, with the pointer frozen until the taps have decided, then either keeps the
// button's drag and release for us or replays the press to the window under the pointer.
// So a tap that may swallow names its buttons and asks only for their downs, drags and
// ups. Keys are only listened to, and no tap sees the pointer's plain moves; a tap asking
// for more is refused.
class X11EventTaps final : public EventTaps {
public:
    // `displayName` empty: no X server, every tap is refused. `pixelsPerPoint` turns the
    // server's pixels into points.
    explicit X11EventTaps(QByteArray displayName, qreal pixelsPerPoint = 1.0);
    ~X11EventTaps() override;
    X11EventTaps(const X11EventTaps&) = delete;
    X11EventTaps& operator=(const X11EventTaps&) = delete;

    std::optional<TapId> createTap(const Options& options, Callback callback) override;
    void setEnabled(TapId tap, bool enabled) override;
    void removeTap(TapId tap) override;

    // Reads what the server has sent up to now.
    void deliverPendingEvents() { events.deliverPendingEvents(); }

private:
    struct Tap {
        TapId id = 0;
        Options options;
        Callback callback;
        bool enabled = false;
    };

    bool canTake(const Options& options);
    bool hasRawInput();
    void updateServerInterest();
    void selectRawEvents(std::uint32_t mask);
    void updateButtonGrabs();
    void readKeysDown();

    void handle(const xcb_generic_event_t& event);
    void rawEvent(const xcb_ge_generic_event_t& event);
    void rawKey(bool press, std::uint32_t xKeycode);
    void rawButton(bool press, std::uint32_t xButton);
    void grabbedPress(const xcb_button_press_event_t& press);
    void grabbedMotion(const xcb_motion_notify_event_t& motion);
    void grabbedRelease(const xcb_button_release_event_t& release);
    Verdict deliver(const Event& event, bool grabbed);
    QPointF pointerLocation();

    X11EventConnection events;
    qreal pixelsPerPoint;
    bool triedRawInput = false;
    std::uint8_t inputOpcode = 0; // 0: the server has no raw events for every client
    TapId nextId = 1;
    QList<Tap> taps; // in the order they see events
    std::uint32_t rawMask = 0;
    QSet<std::uint8_t> grabbedButtons; // X button numbers
    std::optional<std::uint8_t> swallowedButton; // held after a swallowed press
    HeldKeys keys;
};

} // namespace quorvel
