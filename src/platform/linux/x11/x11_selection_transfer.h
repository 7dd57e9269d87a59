#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <xcb/xcb.h>

#include <chrono>
#include <functional>
#include <optional>

namespace quorvel {

// One side of the X selection protocol (ICCCM): asks an owner for a selection's contents in
// one format and waits, at most a time-out, for the answer, large answers in pieces (INCR)
// included. Works on a window of its own on the given connection; events that are not part
// of a transfer go to `otherEvent`, so that a waiting owner keeps serving its requests.
class X11SelectionTransfer {
public:
    using EventHandler = std::function<void(const xcb_generic_event_t& event)>;

    X11SelectionTransfer(xcb_connection_t* connection, xcb_window_t root, EventHandler otherEvent = {});
    ~X11SelectionTransfer();
    X11SelectionTransfer(const X11SelectionTransfer&) = delete;
    X11SelectionTransfer& operator=(const X11SelectionTransfer&) = delete;

    xcb_window_t window() const { return own; }
    xcb_atom_t atom(const QString& name);
    QString atomName(xcb_atom_t atom);

    // The contents of `selection` in the format `target`; none when there is no owner, the
    // owner refused that format or did not answer in time.
    std::optional<QByteArray> read(xcb_atom_t selection, xcb_atom_t target, std::chrono::milliseconds timeout);
    // The formats the owner offers, by atom name.
    QStringList targets(xcb_atom_t selection, std::chrono::milliseconds timeout);
    // A time stamp of the server's, as selection ownership needs one.
    xcb_timestamp_t serverTime();
    // Whether a read ran out of time waiting for the owner (an owner that is there but
    // silent, unlike a missing one, which the server answers for at once).
    bool ownerWasSilent() const { return silentOwner; }

private:
    // The next event of `wanted` kind before the deadline, handing all others on.
    xcb_generic_event_t* waitFor(const std::function<bool(const xcb_generic_event_t&)>& wanted,
                                 std::chrono::steady_clock::time_point deadline);
    std::optional<QByteArray> takeProperty(xcb_atom_t* type = nullptr);

    xcb_connection_t* connection;
    xcb_window_t own = XCB_NONE;
    xcb_atom_t property = XCB_NONE;
    xcb_atom_t incremental = XCB_NONE;
    EventHandler otherEvent;
    bool silentOwner = false;
    QHash<QString, xcb_atom_t> atoms;
    QHash<xcb_atom_t, QString> names;
};

// The process of the client that made `window`, as the server's client records
// (X-Resource) tell it; none when the server does not.
std::optional<qint32> processOfWindow(xcb_connection_t* connection, xcb_window_t window);

// The event's kind without the bit that marks an event sent by another client.
inline std::uint8_t eventKind(const xcb_generic_event_t& event)
{
    return event.response_type & 0x7f;
}

} // namespace quorvel
