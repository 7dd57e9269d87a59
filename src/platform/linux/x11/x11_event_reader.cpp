#include "platform/linux/x11/x11_event_reader.h"

#include <QAbstractEventDispatcher>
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
        beforeSleep = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, notifier.get(),
                                       [this] { readQueuedEvents(); });
}

X11EventReader::~X11EventReader()
{
    QObject::disconnect(beforeSleep);
}

void X11EventReader::readEvents()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        handle(*event);
        std::free(event);
    }
    // A server that went away leaves the socket readable for good.
    if (xcb_connection_has_error(connection))
        notifier->setEnabled(false);
    if (afterEvents)
        afterEvents();
}

// Called each time the loop is about to sleep, so it asks nothing of the socket.
void X11EventReader::readQueuedEvents()
{
    xcb_generic_event_t* event = xcb_poll_for_queued_event(connection);
    if (!event)
        return;
    handle(*event);
    std::free(event);
    readEvents();
}

} // namespace quorvel
