#pragma once

#include "platform/linux/x11/held_keys_note.h"
#include "platform/linux/x11/x11_display.h"

#include <memory>

#include "platform/event_poster.h"

#include <QByteArray>
#include <QMutex>
#include <QSet>
#include <xcb/xcb.h>

#include <chrono>

namespace quorvel {

// Synthetic input through the X server's test extension, as if from the real keyboard and
// mouse. Without a display every post fails and the pointer cannot be read.
class XTestEventPoster final : public EventPoster {
public:
    // `pixelsPerPoint` turns points into the server's pixels.
    explicit XTestEventPoster(const QByteArray& displayName, qreal pixelsPerPoint = 1.0);
    // How long a key other than a modifier stays down: the server lets it go by its own clock.
    static constexpr std::chrono::milliseconds keyHold{30};

    ~XTestEventPoster() override;
    XTestEventPoster(const XTestEventPoster&) = delete;
    XTestEventPoster& operator=(const XTestEventPoster&) = delete;

    std::optional<QPointF> pointerLocation() override;
    bool postMouseEvent(MouseEvent event, QPointF point) override;
    bool warpPointer(QPointF point) override;
    bool postScrollWheel(int clicks, QPointF point) override;
    bool postKeyEvent(quint32 keyCode, bool down, quint64 flags) override;
    quint64 heldModifierFlags() override;
    void keepHeldKeysNoted(const QString& folder) override;

private:
    bool isConnected() const;
    // `delay`: how long the server waits before it takes the event, after those before it.
    void fake(quint8 type, quint8 detail, QPointF point = {},
              std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    bool flush();
    void releaseHeldInput();
    // Notes `keys` with those already noted before they go down.
    void noteBeforePressing(const QSet<quint8>& keys);
    QSet<quint8> keysDownOnServer();

    QMutex mutex;
    std::unique_ptr<X11Connection> server;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_NONE;
    qreal pixelsPerPoint;
    // What this process holds down on the server, let go when it ends: a quit in the middle
    // of a paste must not leave Ctrl pressed for the whole session.
    QSet<quint8> heldKeys;
    QSet<quint8> heldButtons;
    QByteArray displayName;
    std::optional<HeldKeysNote> note;
    // What the note names: the keys pressed since nothing was last held. A key let go by
    // the server's clock stays noted until a round trip shows it up.
    QSet<quint8> notedKeys;
};

} // namespace quorvel
