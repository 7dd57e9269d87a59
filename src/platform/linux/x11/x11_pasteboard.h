#pragma once

#include "platform/pasteboard.h"

#include <QHash>
#include <QObject>

#include <xcb/xcb.h>

#include <chrono>
#include <memory>
#include <optional>

class QMimeData;

namespace quorvel {

class X11Connection;
class X11EventReader;
class X11SelectionTransfer;

// The X server's clipboard (the CLIPBOARD selection), owned and served by a connection of
// this process's own, so that what it writes can be pasted into other applications whatever
// platform Qt draws on. The change count moves with each of our writes and each new owner
// that the server reports (XFIXES). Main thread only.
class X11Pasteboard final : public QObject, public Pasteboard {
    Q_OBJECT
public:
    // None when the server cannot be reached or lacks the XFIXES extension.
    static std::unique_ptr<X11Pasteboard> open(const QByteArray& displayName);
    ~X11Pasteboard() override;

    qint64 changeCount() const override;
    QStringList types() const override;
    std::optional<QByteArray> data(const QString& type) const override;
    bool write(const Contents& contents) override;
    void clearContents() override;
    std::unique_ptr<PasteboardContents> readerForOtherThread(std::chrono::milliseconds bound) const override;

private:
    X11Pasteboard(QByteArray displayName, std::unique_ptr<X11Connection> connection, std::uint8_t ownerChangeEvent);

    // A content too large for one request, handed to one requestor in pieces (the INCR
    // protocol): each piece goes once the requestor has deleted the one before.
    struct PieceByPiece {
        xcb_window_t requestor = XCB_NONE;
        xcb_atom_t property = XCB_NONE;
        xcb_atom_t type = XCB_NONE;
        QByteArray bytes;
        qsizetype sent = 0;
        std::chrono::steady_clock::time_point lastStep;
    };

    void handle(const xcb_generic_event_t& event);
    void serve(const xcb_selection_request_event_t& request);
    void startPieceByPiece(const xcb_selection_request_event_t& request, xcb_atom_t property, QByteArray bytes);
    void sendNextPiece(const xcb_property_notify_event_t& deleted);
    void endPieceByPiece(xcb_window_t requestor, xcb_atom_t property);
    void dropStalledPieceByPiece();
    std::optional<QByteArray> heldAs(const QString& target) const;
    // What this process's own windows put on the clipboard through the toolkit, read there:
    // asked over the server, the answer would wait for this very thread.
    const QMimeData* heldByOurWindows() const;
    QList<xcb_atom_t> heldTargets();
    void forgetOffered();

    const QByteArray displayName;
    std::unique_ptr<X11Connection> x;
    std::unique_ptr<X11SelectionTransfer> transfer;
    std::unique_ptr<X11EventReader> events;
    const std::uint8_t ownerChangeEvent;
    xcb_atom_t clipboard = XCB_NONE;

    qint64 count = 0;
    bool owning = false;
    Contents held;
    xcb_timestamp_t ownedSince = XCB_CURRENT_TIME;
    xcb_timestamp_t clearedAt = XCB_CURRENT_TIME;
    QList<PieceByPiece> piecewise;
    // What another owner offers, asked once per content.
    std::optional<QStringList> offered;
    QHash<QString, std::optional<QByteArray>> fetched;
};

} // namespace quorvel
