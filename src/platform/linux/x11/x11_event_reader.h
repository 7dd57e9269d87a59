#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace quorvel {

// Reads the events of one xcb connection on the thread that makes it, handing each to
// `handle` and then telling `afterEvents` that a batch of one or more has ended.
//
// The socket alone does not say when events wait: any reply read on the connection takes the
// events that came before it off the socket into xcb's own queue, where the socket never
// tells of them. An event left there is handled only once another one arrives, and after a
// press of a button grabbed synchronously none arrives (the pointer is frozen until the press
// is answered). So the reader also empties that queue each time the event loop is about to
// sleep.
class X11EventReader {
public:
    using EventHandler = std::function<void(const xcb_generic_event_t& event)>;

    X11EventReader(xcb_connection_t* connection, EventHandler handle, std::function<void()> afterEvents = {});
    ~X11EventReader();
    X11EventReader(const X11EventReader&) = delete;
    X11EventReader& operator=(const X11EventReader&) = delete;

    // Handles every event that has arrived up to now, without waiting.
    void readEvents();

private:
    void readQueuedEvents();
    // Handles `event` and every one after it; the batch ends when none is left.
    void handleFrom(xcb_generic_event_t* event);

    xcb_connection_t* connection;
    EventHandler handle;
    std::function<void()> afterEvents;
    std::unique_ptr<QSocketNotifier> notifier;
    bool reading = false;
};

} // namespace quorvel
