#include "platform/linux/x11/x11_clipboard_reader.h"

#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_selection_transfer.h"

#include <algorithm>

namespace quorvel {

namespace {

// Names of the protocol itself, not of contents.
const QStringList protocolTargets = {
    QStringLiteral("TARGETS"),      QStringLiteral("TIMESTAMP"), QStringLiteral("MULTIPLE"),
    QStringLiteral("SAVE_TARGETS"), QStringLiteral("DELETE"),    QStringLiteral("INCR"),
    QStringLiteral("STRING"),       QStringLiteral("TEXT"),      QStringLiteral("COMPOUND_TEXT"),
};

} // namespace

QStringList offeredClipboardTypes(X11SelectionTransfer& transfer, xcb_atom_t clipboard,
                                  std::chrono::milliseconds timeout)
{
    QStringList names;
    for (const QString& name : transfer.targets(clipboard, timeout)) {
        const QString type = name == QLatin1String("UTF8_STRING") ? Pasteboard::textType : name;
        if (!protocolTargets.contains(type) && !names.contains(type))
            names.append(type);
    }
    return names;
}

std::optional<QByteArray> offeredClipboardData(X11SelectionTransfer& transfer, xcb_atom_t clipboard,
                                               const QString& type, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const auto left = [deadline] {
        return std::max(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()),
            std::chrono::milliseconds(0));
    };
    std::optional<QByteArray> bytes;
    if (type == Pasteboard::textType)
        bytes = transfer.read(clipboard, transfer.atom(QStringLiteral("UTF8_STRING")), left());
    if (!bytes && left().count() > 0)
        bytes = transfer.read(clipboard, transfer.atom(type), left());
    return bytes;
}

X11ClipboardReader::X11ClipboardReader(QByteArray displayName, std::chrono::milliseconds bound)
    : displayName(std::move(displayName))
    , bound(bound)
{
}

X11ClipboardReader::~X11ClipboardReader()
{
    transfer.reset();
}

bool X11ClipboardReader::connect() const
{
    if (!deadline)
        deadline = std::chrono::steady_clock::now() + bound;
    if (!x) {
        x = X11Connection::open(displayName);
        if (!x)
            return false;
        transfer = std::make_unique<X11SelectionTransfer>(x->xcb(), x->root());
        clipboard = transfer->atom(QStringLiteral("CLIPBOARD"));
    }
    return true;
}

std::chrono::milliseconds X11ClipboardReader::remaining() const
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}

bool X11ClipboardReader::canAsk() const
{
    if (!connect())
        return false;
    outOfTime = outOfTime || remaining().count() == 0;
    return !outOfTime;
}

QStringList X11ClipboardReader::types() const
{
    if (!offered)
        offered = canAsk() ? offeredClipboardTypes(*transfer, clipboard, remaining()) : QStringList();
    return *offered;
}

std::optional<QByteArray> X11ClipboardReader::data(const QString& type) const
{
    if (const auto found = fetched.constFind(type); found != fetched.cend())
        return *found;
    std::optional<QByteArray> bytes;
    if (canAsk())
        bytes = offeredClipboardData(*transfer, clipboard, type, remaining());
    fetched.insert(type, bytes);
    return bytes;
}

bool X11ClipboardReader::ownerDidNotAnswer() const
{
    return outOfTime || (transfer && transfer->ownerWasSilent());
}

} // namespace quorvel
