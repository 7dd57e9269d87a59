#pragma once

#include "platform/event_poster.h"

#include <QByteArray>
#include <QMutex>

#include <memory>

namespace quorvel {

class X11Connection;

// Posts input through the X test extension on a connection of its own: pointer motion,
// and the wheel as presses of buttons 4 (up) and 5 (down). Does nothing without a server.
class X11EventPoster final : public EventPoster {
public:
    X11EventPoster(const QByteArray& displayName, qreal pixelsPerPoint);
    ~X11EventPoster() override;

    void movePointer(QPointF point) override;
    void postScrollWheel(int clicks, QPointF point) override;

private:
    void movePointerLocked(QPointF point);

    std::unique_ptr<X11Connection> connection;
    qreal pixelsPerPoint;
    QMutex lock;
};

} // namespace quorvel
