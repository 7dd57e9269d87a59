#include "platform/linux/x11/x11_event_reader.h"

#include <QAbstractEventDispatcher>
#include <QScopedValueRollback>
#include <QSocketNotifier>

#include <cstdlib>

namespace quorvel {

X11EventReader::X11EventReader(xcb_connection_t* connection, EventHandler handle, std::function<void()> afterEvents)
    : connection(connection)
    , handle(std::move(handle))
    , afterEvents(std::move(afterEvents))
    , notifier(std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read))
{
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [this] { readEvents(); });
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, notifier.get(),
                         [this] { readQueuedEvents(); });
}

// The notifier takes both connections with it.
X11EventReader::~X11EventReader() = default;

void X11EventReader::readEvents()
{
    handleFrom(xcb_poll_for_event(connection));
}

// Called each time the loop is about to sleep, so it asks nothing of the socket. Not within
// a loop that a handler runs: as with the socket, its events wait until the handler returns.
void X11EventReader::readQueuedEvents()
{
    if (!reading)
        handleFrom(xcb_poll_for_queued_event(connection));
}

void X11EventReader::handleFrom(xcb_generic_event_t* event)
{
    const QScopedValueRollback busy(reading, true);
    while (event) {
        handle(*event);
        std::free(event);
        event = xcb_poll_for_event(connection);
        if (!event && afterEvents) {
            afterEvents();
            // Answering the batch may have asked the server again, taking more events off
            // the socket.
            event = xcb_poll_for_queued_event(connection);
        }
    }
    // A server that went away leaves the socket readable for good.
    if (xcb_connection_has_error(connection))
        notifier->setEnabled(false);
}

} // namespace quorvel
