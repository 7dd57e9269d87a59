#pragma once

#include "platform/window_list.h"

#include <QByteArray>
#include <QMutex>

#include <memory>

namespace quorvel {

// The window list of an X11 desktop, read through its own connection so that any thread
// may ask. Managed windows come in the window manager's stacking order
// (_NET_CLIENT_LIST_STACKING), or the root's children when no window manager says; open
// menus and tooltips, which no window manager sees, are in front of them.
class X11WindowList final : public WindowList {
public:
    // An empty display name means there is no X11 display: the list stays empty.
    // `pixelsPerPoint` turns the server's pixels into the points of the window list.
    explicit X11WindowList(QByteArray displayName, qreal pixelsPerPoint = 1.0);
    ~X11WindowList() override;

    QList<WindowInfo> windows(WindowListOptions options = {}) const override;
    std::optional<WindowInfo> window(quint32 number) const override;

private:
    struct Connection;

    // Opened on first use; dropped and opened again after the server went away.
    Connection* connection() const;

    QByteArray displayName;
    qreal pixelsPerPoint;
    mutable QMutex mutex;
    mutable std::unique_ptr<Connection> openConnection;
};

} // namespace quorvel
