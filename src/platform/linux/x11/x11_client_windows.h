#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <xcb/xcb.h>

#include <memory>
#include <optional>

namespace quorvel {

class X11Connection;
class X11EventReader;

// The application windows of an X11 desktop as its window manager lists them, and which
// one is active, through a connection of its own. Changes of the root window's client
// list and active window are announced on the main thread as the server reports them;
// nothing is polled.
class X11ClientWindows final : public QObject {
    Q_OBJECT
public:
    struct Client {
        xcb_window_t window = XCB_NONE;
        qint32 processIdentifier = -1; // -1 when the window does not say
        QString instanceName; // WM_CLASS, first string
        QString className; // WM_CLASS, second string
        QString title;
        bool isNormal = true; // an ordinary application window, not a dock, menu or splash
    };

    // An empty display name, or one that cannot be reached, leaves it unconnected.
    explicit X11ClientWindows(const QByteArray& displayName, QObject* parent = nullptr);
    ~X11ClientWindows() override;

    bool isConnected() const { return connection != nullptr; }
    // In the order the window manager lists them (the order they appeared); without a
    // window manager, the mapped top-level windows that name their class.
    QList<Client> clients() const;
    // The windows from bottom to top; the clients' order when the window manager says nothing.
    QList<xcb_window_t> stackingOrder() const;
    std::optional<xcb_window_t> activeWindow() const;

    // Asks the window manager to make the window active (which also raises it); without
    // one, gives it the focus and raises it. False when nothing could be asked.
    bool activate(xcb_window_t window);

Q_SIGNALS:
    void changed();

private:
    enum Atom : int {
        clientList,
        clientListStacking,
        activeWindowAtom,
        supported,
        netWmPid,
        netWmName,
        utf8String,
        windowType,
        typeNormal,
        typeDialog,
        timestampProbe,
        atomCount,
    };

    bool windowManagerLists() const;
    QList<xcb_window_t> windowList(Atom property) const;
    QList<xcb_window_t> mappedTopLevels() const;
    bool windowManagerActivates() const;
    xcb_timestamp_t serverTime();
    // True when the event concerns the clients or the active window.
    bool isChange(const xcb_generic_event_t* event) const;
    void tellPendingChange();

    std::unique_ptr<X11Connection> connection;
    QList<xcb_atom_t> atoms;
    xcb_window_t probe = XCB_NONE; // a window of ours, for the server's time
    std::unique_ptr<X11EventReader> events;
    bool changePending = false;
    mutable bool listedByWindowManager = true;
};

} // namespace quorvel
