#pragma once

#include "platform/pasteboard.h"

#include <QByteArray>
#include <QHash>

#include <xcb/xcb.h>

#include <chrono>
#include <memory>
#include <optional>

namespace quorvel {

class X11Connection;
class X11SelectionTransfer;

// What another client holding the clipboard offers, asked over `transfer`: its formats as
// MIME types, without the protocol's own names, and the bytes of one of them.
QStringList offeredClipboardTypes(X11SelectionTransfer& transfer, xcb_atom_t clipboard,
                                  std::chrono::milliseconds timeout);
std::optional<QByteArray> offeredClipboardData(X11SelectionTransfer& transfer, xcb_atom_t clipboard,
                                               const QString& type, std::chrono::milliseconds timeout);

// The X server's clipboard read on a connection of its own, so that a thread other than the
// main one can wait for the owner while the main thread goes on (and serves the clipboard
// when this process owns it). Its reads together wait at most one bound, counted from the
// first: an owner that never answers costs that bound once, not once per read. Opens its
// connection on first use, on the thread that reads; one thread only.
class X11ClipboardReader final : public PasteboardContents {
public:
    X11ClipboardReader(QByteArray displayName, std::chrono::milliseconds bound);
    ~X11ClipboardReader() override;

    QStringList types() const override;
    std::optional<QByteArray> data(const QString& type) const override;
    bool ownerDidNotAnswer() const override;

private:
    // Starts the bound's clock and opens the connection, on first use; false when the
    // server cannot be reached.
    bool connect() const;
    // Connected, with time left to ask the owner.
    bool canAsk() const;
    std::chrono::milliseconds remaining() const;

    const QByteArray displayName;
    const std::chrono::milliseconds bound;
    mutable std::unique_ptr<X11Connection> x;
    mutable std::unique_ptr<X11SelectionTransfer> transfer;
    mutable xcb_atom_t clipboard = XCB_NONE;
    mutable std::optional<std::chrono::steady_clock::time_point> deadline;
    mutable std::optional<QStringList> offered;
    mutable QHash<QString, std::optional<QByteArray>> fetched;
    // A read found the bound used up before it could ask.
    mutable bool outOfTime = false;
};

} // namespace quorvel
