#include "platform/linux/x11/x11_selection_transfer.h"
#include "platform/linux/x11/x11_display.h"

#include <poll.h>
#include <xcb/res.h>

#include <cstdlib>
#include <memory>

namespace quorvel {

namespace {

// Every answer is read whole: far above any clipboard content.
constexpr std::uint32_t wholeProperty = 0x1fffffff;

} // namespace

X11SelectionTransfer::X11SelectionTransfer(xcb_connection_t* connection, xcb_window_t root, EventHandler otherEvent)
    : connection(connection)
    , otherEvent(std::move(otherEvent))
{
    own = xcb_generate_id(connection);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, own, root, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    property = atom(QStringLiteral("QUORVEL_SELECTION"));
    incremental = atom(QStringLiteral("INCR"));
}

X11SelectionTransfer::~X11SelectionTransfer()
{
    xcb_destroy_window(connection, own);
    xcb_flush(connection);
}

xcb_atom_t X11SelectionTransfer::atom(const QString& name)
{
    if (const auto found = atoms.constFind(name); found != atoms.cend())
        return *found;
    const QByteArray bytes = name.toUtf8();
    X11Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(bytes.size()), bytes.constData()), nullptr));
    if (!reply)
        return XCB_NONE;
    atoms.insert(name, reply->atom);
    names.insert(reply->atom, name);
    return reply->atom;
}

QString X11SelectionTransfer::atomName(xcb_atom_t value)
{
    if (const auto found = names.constFind(value); found != names.cend())
        return *found;
    X11Reply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, value), nullptr));
    if (!reply)
        return {};
    const QString name =
        QString::fromUtf8(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
    names.insert(value, name);
    atoms.insert(name, value);
    return name;
}

xcb_generic_event_t* X11SelectionTransfer::waitFor(const std::function<bool(const xcb_generic_event_t&)>& wanted,
                                                   std::chrono::steady_clock::time_point deadline)
{
    xcb_flush(connection);
    while (!xcb_connection_has_error(connection)) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if (wanted(*event))
                return event;
            if (otherEvent)
                otherEvent(*event);
            std::free(event);
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return nullptr;
        pollfd socket{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&socket, 1, int(left));
    }
    return nullptr;
}

std::optional<QByteArray> X11SelectionTransfer::takeProperty(xcb_atom_t* type)
{
    X11Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 1, own, property, XCB_GET_PROPERTY_TYPE_ANY, 0, wholeProperty),
        nullptr));
    if (!reply || reply->type == XCB_NONE)
        return std::nullopt;
    if (type)
        *type = reply->type;
    const int bytes = xcb_get_property_value_length(reply.get());
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())), bytes);
}

xcb_timestamp_t X11SelectionTransfer::serverTime()
{
    // An empty append changes nothing but tells the time of the change.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, own, property, XCB_ATOM_STRING, 8, 0, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    X11Reply<xcb_generic_event_t> event(waitFor(
        [this](const xcb_generic_event_t& each) {
            return eventKind(each) == XCB_PROPERTY_NOTIFY &&
                reinterpret_cast<const xcb_property_notify_event_t&>(each).window == own;
        },
        deadline));
    return event ? reinterpret_cast<xcb_property_notify_event_t*>(event.get())->time : XCB_CURRENT_TIME;
}

std::optional<QByteArray> X11SelectionTransfer::read(xcb_atom_t selection, xcb_atom_t target,
                                                     std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    xcb_delete_property(connection, own, property);
    xcb_convert_selection(connection, own, selection, target, property, XCB_CURRENT_TIME);
    X11Reply<xcb_generic_event_t> answer(waitFor(
        [&](const xcb_generic_event_t& each) {
            const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(each);
            return eventKind(each) == XCB_SELECTION_NOTIFY && notify.requestor == own && notify.selection == selection;
        },
        deadline));
    if (!answer) {
        silentOwner = silentOwner || !xcb_connection_has_error(connection);
        return std::nullopt;
    }
    if (reinterpret_cast<xcb_selection_notify_event_t*>(answer.get())->property == XCB_NONE)
        return std::nullopt;
    xcb_atom_t type = XCB_NONE;
    auto contents = takeProperty(&type);
    if (!contents || type != incremental)
        return contents;
    // A large answer comes in pieces, each announced by a new value of the property and
    // taken by deleting it; an empty piece ends it.
    xcb_flush(connection);
    QByteArray whole;
    while (true) {
        X11Reply<xcb_generic_event_t> piece(waitFor(
            [this](const xcb_generic_event_t& each) {
                const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(each);
                return eventKind(each) == XCB_PROPERTY_NOTIFY && notify.window == own && notify.atom == property &&
                    notify.state == XCB_PROPERTY_NEW_VALUE;
            },
            deadline));
        if (!piece) {
            silentOwner = silentOwner || !xcb_connection_has_error(connection);
            return std::nullopt;
        }
        const auto part = takeProperty();
        if (!part)
            return std::nullopt;
        if (part->isEmpty())
            return whole;
        whole += *part;
        xcb_flush(connection);
    }
}

std::optional<qint32> processOfWindow(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_query_extension_reply_t* resource = xcb_get_extension_data(connection, &xcb_res_id);
    if (!resource || !resource->present)
        return std::nullopt;
    xcb_res_client_id_spec_t asked{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    X11Reply<xcb_res_query_client_ids_reply_t> reply(
        xcb_res_query_client_ids_reply(connection, xcb_res_query_client_ids(connection, 1, &asked), nullptr));
    if (!reply)
        return std::nullopt;
    std::optional<qint32> found;
    for (auto ids = xcb_res_query_client_ids_ids_iterator(reply.get()); ids.rem > 0;
         xcb_res_client_id_value_next(&ids)) {
        const auto& [answered, length] = *ids.data; // which id this is, and its length
        if ((answered.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) &&
            xcb_res_client_id_value_value_length(ids.data) == 1)
            found = qint32(*xcb_res_client_id_value_value(ids.data));
    }
    return found;
}

QStringList X11SelectionTransfer::targets(xcb_atom_t selection, std::chrono::milliseconds timeout)
{
    QStringList found;
    const auto answer = read(selection, atom(QStringLiteral("TARGETS")), timeout);
    if (!answer)
        return found;
    const auto* values = reinterpret_cast<const xcb_atom_t*>(answer->constData());
    for (qsizetype index = 0; index < answer->size() / qsizetype(sizeof(xcb_atom_t)); ++index)
        if (const QString name = atomName(values[index]); !name.isEmpty() && !found.contains(name))
            found.append(name);
    return found;
}

} // namespace quorvel
