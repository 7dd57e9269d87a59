#pragma once

#include "platform/event_poster.h"

#include <QList>

#include <functional>

namespace quorvel::sim {

// Posted input of the simulated desktop: the pointer moves, and each wheel turn reaches
// the simulated page under it through `onScrollWheel`, which tests connect to their page.
class SimEventPoster final : public EventPoster {
public:
    struct WheelTurn {
        int clicks = 0;
        QPointF point;
        bool operator==(const WheelTurn&) const = default;
    };

    void movePointer(QPointF point) override;
    void postScrollWheel(int clicks, QPointF point) override;

    QPointF pointer() const { return pointerLocation; }
    const QList<WheelTurn>& wheelTurns() const { return turns; }
    void clearWheelTurns() { turns.clear(); }

    std::function<void(const WheelTurn&)> onScrollWheel;

private:
    QPointF pointerLocation;
    QList<WheelTurn> turns;
};

} // namespace quorvel::sim
