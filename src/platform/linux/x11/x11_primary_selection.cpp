#include "platform/linux/x11/x11_primary_selection.h"

#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_selection_transfer.h"

#include <cstdlib>

namespace quorvel {

namespace {

using namespace std::chrono_literals;

constexpr auto selectionAnswerTimeout = 300ms;

} // namespace

X11PrimarySelection::X11PrimarySelection(QByteArray displayName)
    : displayName(std::move(displayName))
{
}

SelectionReading X11PrimarySelection::selectedText(qint32 processIdentifier)
{
    // A connection per question keeps it safe from any thread.
    const auto connection = X11Connection::open(displayName);
    if (!connection)
        return {};
    xcb_connection_t* c = connection->xcb();
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, XCB_ATOM_PRIMARY), nullptr);
    const xcb_window_t ownerWindow = owner ? owner->owner : XCB_NONE;
    std::free(owner);
    if (ownerWindow == XCB_NONE || processOfWindow(c, ownerWindow) != processIdentifier)
        return {};
    X11SelectionTransfer transfer(c, connection->root());
    std::optional<QString> text;
    if (const auto utf8 =
            transfer.read(XCB_ATOM_PRIMARY, transfer.atom(QStringLiteral("UTF8_STRING")), selectionAnswerTimeout))
        text = QString::fromUtf8(*utf8);
    else if (transfer.ownerWasSilent())
        return {std::nullopt, true};
    else if (const auto latin1 = transfer.read(XCB_ATOM_PRIMARY, XCB_ATOM_STRING, selectionAnswerTimeout))
        text = QString::fromLatin1(*latin1);
    if (!text || text->isEmpty())
        return {std::nullopt, transfer.ownerWasSilent()};
    return {text, false};
}

} // namespace quorvel
