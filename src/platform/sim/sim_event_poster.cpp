#include "sim_event_poster.h"

namespace quorvel::sim {

void SimEventPoster::movePointer(QPointF point) { pointerLocation = point; }

void SimEventPoster::postScrollWheel(int clicks, QPointF point)
{
    if (clicks == 0)
        return;
    const WheelTurn turn{clicks, point};
    turns.append(turn);
    if (onScrollWheel)
        onScrollWheel(turn);
}

} // namespace quorvel::sim
