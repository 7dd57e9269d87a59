#include "platform/linux/x11/x11_pasteboard.h"

#include "platform/linux/x11/x11_clipboard_reader.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_event_reader.h"
#include "platform/linux/x11/x11_selection_transfer.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>

#include <xcb/xfixes.h>

#include <algorithm>
#include <cstdlib>

namespace quorvel {

namespace {

using namespace std::chrono_literals;

// An owner that takes longer than this to hand over its contents counts as holding none.
constexpr auto answerTimeout = 1000ms;

// A content larger than one request goes in pieces of this size.
constexpr qsizetype pieceSize = 1024 * 1024;

// A requestor that takes no piece for this long has given up; its transfer ends.
constexpr auto stalledPieceByPiece = 30s;

// The X names under which the clipboard's text is asked for, besides its MIME type.
const QStringList textTargets = {QStringLiteral("UTF8_STRING"), QStringLiteral("TEXT"), QStringLiteral("text/plain")};

} // namespace

std::unique_ptr<X11Pasteboard> X11Pasteboard::open(const QByteArray& displayName)
{
    auto connection = X11Connection::open(displayName);
    if (!connection)
        return nullptr;
    xcb_connection_t* c = connection->xcb();
    const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!fixes || !fixes->present)
        return nullptr;
    std::free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
    return std::unique_ptr<X11Pasteboard>(new X11Pasteboard(
        displayName, std::move(connection), std::uint8_t(fixes->first_event + XCB_XFIXES_SELECTION_NOTIFY)));
}

X11Pasteboard::X11Pasteboard(QByteArray displayName, std::unique_ptr<X11Connection> connection,
                             std::uint8_t ownerChangeEvent)
    : displayName(std::move(displayName))
    , x(std::move(connection))
    , ownerChangeEvent(ownerChangeEvent)
{
    transfer = std::make_unique<X11SelectionTransfer>(x->xcb(), x->root(),
                                                      [this](const xcb_generic_event_t& event) { handle(event); });
    clipboard = transfer->atom(QStringLiteral("CLIPBOARD"));
    // Waited for: a change another client makes right after this returns must be counted,
    // and the server takes requests of different clients in no promised order.
    std::free(xcb_request_check(
        x->xcb(),
        xcb_xfixes_select_selection_input_checked(x->xcb(), transfer->window(), clipboard,
                                                  XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                                      XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                                      XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE)));
    events = std::make_unique<X11EventReader>(x->xcb(), [this](const xcb_generic_event_t& event) { handle(event); });
}

X11Pasteboard::~X11Pasteboard()
{
    events.reset();
    transfer.reset();
}

void X11Pasteboard::handle(const xcb_generic_event_t& event)
{
    const std::uint8_t kind = eventKind(event);
    if (kind == XCB_PROPERTY_NOTIFY) {
        sendNextPiece(reinterpret_cast<const xcb_property_notify_event_t&>(event));
    } else if (kind == XCB_DESTROY_NOTIFY) {
        endPieceByPiece(reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window, XCB_NONE);
    } else if (kind == XCB_SELECTION_REQUEST) {
        serve(reinterpret_cast<const xcb_selection_request_event_t&>(event));
    } else if (kind == XCB_SELECTION_CLEAR) {
        const auto& clear = reinterpret_cast<const xcb_selection_clear_event_t&>(event);
        if (clear.selection == clipboard) {
            owning = false;
            held.clear();
        }
    } else if (kind == ownerChangeEvent) {
        const auto& change = reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(event);
        if (change.selection != clipboard)
            return;
        // Our own writes and clears were counted when made; a report older than our last
        // write tells of contents already replaced.
        const bool ours =
            change.owner == transfer->window() || (change.owner == XCB_NONE && change.selection_timestamp == clearedAt);
        const bool stale = owning && change.selection_timestamp < ownedSince;
        if (ours || stale)
            return;
        ++count;
        forgetOffered();
    }
}

void X11Pasteboard::forgetOffered()
{
    offered.reset();
    fetched.clear();
}

std::optional<QByteArray> X11Pasteboard::heldAs(const QString& target) const
{
    for (const auto& [type, bytes] : held)
        if (type == target)
            return bytes;
    const auto text = std::find_if(held.cbegin(), held.cend(), [](const auto& item) { return item.first == textType; });
    if (text == held.cend())
        return std::nullopt;
    if (textTargets.contains(target))
        return text->second;
    if (target == QLatin1String("STRING"))
        return QString::fromUtf8(text->second).toLatin1();
    return std::nullopt;
}

QList<xcb_atom_t> X11Pasteboard::heldTargets()
{
    QList<xcb_atom_t> targets{transfer->atom(QStringLiteral("TARGETS")), transfer->atom(QStringLiteral("TIMESTAMP"))};
    QStringList names;
    for (const auto& item : held)
        names.append(item.first);
    if (names.contains(textType))
        names << textTargets << QStringLiteral("STRING");
    names.removeDuplicates();
    for (const QString& name : names)
        targets.append(transfer->atom(name));
    return targets;
}

void X11Pasteboard::serve(const xcb_selection_request_event_t& request)
{
    xcb_connection_t* c = x->xcb();
    // Clients of the old conventions name no property: the answer goes under the target.
    const xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;
    const QString target = transfer->atomName(request.target);
    bool answered = false;
    if (owning && request.selection == clipboard && (request.time == XCB_CURRENT_TIME || request.time >= ownedSince)) {
        if (target == QLatin1String("TARGETS")) {
            const QList<xcb_atom_t> targets = heldTargets();
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
                                std::uint32_t(targets.size()), targets.constData());
            answered = true;
        } else if (target == QLatin1String("TIMESTAMP")) {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_INTEGER, 32, 1,
                                &ownedSince);
            answered = true;
        } else if (const auto bytes = heldAs(target)) {
            // One request carries at most this much; larger contents go in pieces.
            const qsizetype largest = qsizetype(xcb_get_maximum_request_length(c)) * 4 - 64;
            if (bytes->size() <= largest)
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, request.target, 8,
                                    std::uint32_t(bytes->size()), bytes->constData());
            else
                startPieceByPiece(request, property, *bytes);
            answered = true;
        }
    }
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = answered ? property : XCB_NONE;
    xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
    xcb_flush(c);
}

void X11Pasteboard::startPieceByPiece(const xcb_selection_request_event_t& request, xcb_atom_t property,
                                      QByteArray bytes)
{
    dropStalledPieceByPiece();
    endPieceByPiece(request.requestor, property);
    xcb_connection_t* c = x->xcb();
    // This connection's own interest in the requestor's window: its deletions ask for pieces.
    const std::uint32_t watched = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, request.requestor, XCB_CW_EVENT_MASK, &watched);
    // The announcement holds a lower bound of the size.
    const auto size = std::uint32_t(std::min<qsizetype>(bytes.size(), 0xffffffff));
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, transfer->atom(QStringLiteral("INCR")),
                        32, 1, &size);
    piecewise.append(
        {request.requestor, property, request.target, std::move(bytes), 0, std::chrono::steady_clock::now()});
}

void X11Pasteboard::sendNextPiece(const xcb_property_notify_event_t& deleted)
{
    if (deleted.state != XCB_PROPERTY_DELETE)
        return;
    const auto found = std::find_if(piecewise.begin(), piecewise.end(), [&](const PieceByPiece& each) {
        return each.requestor == deleted.window && each.property == deleted.atom;
    });
    if (found == piecewise.end())
        return;
    // The last piece is an empty one, which ends the transfer.
    const qsizetype length = std::min(pieceSize, found->bytes.size() - found->sent);
    xcb_change_property(x->xcb(), XCB_PROP_MODE_REPLACE, found->requestor, found->property, found->type, 8,
                        std::uint32_t(length), found->bytes.constData() + found->sent);
    found->sent += length;
    found->lastStep = std::chrono::steady_clock::now();
    if (length == 0)
        endPieceByPiece(found->requestor, found->property);
    xcb_flush(x->xcb());
}

void X11Pasteboard::endPieceByPiece(xcb_window_t requestor, xcb_atom_t property)
{
    const qsizetype ended = piecewise.removeIf([&](const PieceByPiece& each) {
        return each.requestor == requestor && (property == XCB_NONE || each.property == property);
    });
    const bool stillWatched = std::any_of(piecewise.cbegin(), piecewise.cend(),
                                          [&](const PieceByPiece& each) { return each.requestor == requestor; });
    if (ended > 0 && !stillWatched) {
        const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(x->xcb(), requestor, XCB_CW_EVENT_MASK, &none);
    }
}

void X11Pasteboard::dropStalledPieceByPiece()
{
    const auto now = std::chrono::steady_clock::now();
    QList<PieceByPiece> stalled;
    for (const PieceByPiece& each : std::as_const(piecewise))
        if (now - each.lastStep > stalledPieceByPiece)
            stalled.append(each);
    for (const PieceByPiece& each : std::as_const(stalled))
        endPieceByPiece(each.requestor, each.property);
}

const QMimeData* X11Pasteboard::heldByOurWindows() const
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    xcb_connection_t* c = x->xcb();
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr);
    const xcb_window_t owner = reply ? reply->owner : XCB_NONE;
    std::free(reply);
    if (owner == XCB_NONE || processOfWindow(c, owner) != qint32(QCoreApplication::applicationPid()))
        return nullptr;
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}

qint64 X11Pasteboard::changeCount() const
{
    events->readEvents();
    return count;
}

QStringList X11Pasteboard::types() const
{
    events->readEvents();
    if (owning) {
        QStringList names;
        for (const auto& item : held)
            names.append(item.first);
        return names;
    }
    if (const QMimeData* ours = heldByOurWindows()) {
        QStringList names = ours->formats();
        if (ours->hasText() && !names.contains(textType))
            names.prepend(textType);
        return names;
    }
    auto* self = const_cast<X11Pasteboard*>(this);
    if (!self->offered)
        self->offered = offeredClipboardTypes(*self->transfer, clipboard, answerTimeout);
    return *self->offered;
}

std::optional<QByteArray> X11Pasteboard::data(const QString& type) const
{
    events->readEvents();
    if (owning) {
        for (const auto& [heldType, bytes] : held)
            if (heldType == type)
                return bytes;
        return std::nullopt;
    }
    if (const QMimeData* ours = heldByOurWindows()) {
        if (type == textType && ours->hasText())
            return ours->text().toUtf8();
        return ours->hasFormat(type) ? std::optional<QByteArray>(ours->data(type)) : std::nullopt;
    }
    auto* self = const_cast<X11Pasteboard*>(this);
    if (const auto found = self->fetched.constFind(type); found != self->fetched.cend())
        return *found;
    const std::optional<QByteArray> bytes = offeredClipboardData(*self->transfer, clipboard, type, answerTimeout);
    self->fetched.insert(type, bytes);
    return bytes;
}

std::unique_ptr<PasteboardContents> X11Pasteboard::readerForOtherThread(std::chrono::milliseconds bound) const
{
    events->readEvents();
    // What this process holds is copied here: asked over the server, the answer would wait
    // for this very thread, which may be too busy to give it within the bound.
    if (owning || heldByOurWindows())
        return std::make_unique<PasteboardSnapshot>(*this);
    return std::make_unique<X11ClipboardReader>(displayName, bound);
}

bool X11Pasteboard::write(const Contents& contents)
{
    events->readEvents();
    held = contents;
    ++count;
    forgetOffered();
    ownedSince = transfer->serverTime();
    xcb_connection_t* c = x->xcb();
    xcb_set_selection_owner(c, transfer->window(), clipboard, ownedSince);
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr);
    owning = owner && owner->owner == transfer->window();
    std::free(owner);
    if (!owning)
        held.clear();
    return owning;
}

void X11Pasteboard::clearContents()
{
    events->readEvents();
    ++count;
    held.clear();
    forgetOffered();
    owning = false;
    clearedAt = transfer->serverTime();
    xcb_set_selection_owner(x->xcb(), XCB_NONE, clipboard, clearedAt);
    xcb_flush(x->xcb());
}

} // namespace quorvel
