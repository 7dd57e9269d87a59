#include "platform/sim/sim_event_poster.h"

#include "platform/sim/sim_accessibility.h"

#include <QMutexLocker>

namespace quorvel::sim {

SimEventPoster::SimEventPoster(SimAccessibility& accessibility)
    : accessibility(accessibility)
{
}

std::optional<QPointF> SimEventPoster::pointerLocation()
{
    QMutexLocker locker(&mutex);
    return pointer;
}

bool SimEventPoster::postMouseEvent(MouseEvent event, QPointF point)
{
    const bool down = event == MouseEvent::leftMouseDown;
    {
        QMutexLocker locker(&mutex);
        pointer = point;
        events.append({down ? Posted::Kind::mouseDown : Posted::Kind::mouseUp, point});
    }
    if (down)
        accessibility.click(point);
    return true;
}

bool SimEventPoster::warpPointer(QPointF point)
{
    QMutexLocker locker(&mutex);
    pointer = point;
    events.append({Posted::Kind::warp, point});
    return true;
}

bool SimEventPoster::postKeyEvent(quint32 keyCode, bool down, quint64 flags)
{
    const Posted event{down ? Posted::Kind::keyDown : Posted::Kind::keyUp, {}, keyCode, flags};
    {
        QMutexLocker locker(&mutex);
        events.append(event);
    }
    if (onKeyEvent)
        onKeyEvent(event);
    return true;
}

quint64 SimEventPoster::heldModifierFlags()
{
    QMutexLocker locker(&mutex);
    return heldFlags;
}

void SimEventPoster::holdModifiers(quint64 flags)
{
    QMutexLocker locker(&mutex);
    heldFlags = flags;
}

void SimEventPoster::movePointer(QPointF point)
{
    QMutexLocker locker(&mutex);
    pointer = point;
}

QList<SimEventPoster::Posted> SimEventPoster::posted() const
{
    QMutexLocker locker(&mutex);
    return events;
}

bool SimEventPoster::postScrollWheel(int clicks, QPointF point)
{
    if (clicks == 0)
        return true;
    const WheelTurn turn{clicks, point};
    {
        QMutexLocker locker(&mutex);
        turns.append(turn);
    }
    if (onScrollWheel)
        onScrollWheel(turn);
    return true;
}

QList<SimEventPoster::WheelTurn> SimEventPoster::wheelTurns() const
{
    QMutexLocker locker(&mutex);
    return turns;
}

void SimEventPoster::clearWheelTurns()
{
    QMutexLocker locker(&mutex);
    turns.clear();
}

} // namespace quorvel::sim
