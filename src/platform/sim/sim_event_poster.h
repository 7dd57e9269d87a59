#pragma once

#include "platform/event_poster.h"

#include <QList>
#include <QMutex>

#include <functional>

namespace quorvel::sim {

class SimAccessibility;

// Synthetic input on the simulated desktop: every event is kept for tests to read back,
// and a left click focuses what the accessibility trees show under the pointer.
class SimEventPoster final : public EventPoster {
public:
    struct Posted {
        enum class Kind { mouseDown, mouseUp, warp, keyDown, keyUp } kind;
        QPointF point;
        quint32 keyCode = 0;
        quint64 flags = 0;
        bool operator==(const Posted&) const = default;
    };

    explicit SimEventPoster(SimAccessibility& accessibility);

    std::optional<QPointF> pointerLocation() override;
    bool postMouseEvent(MouseEvent event, QPointF point) override;
    bool warpPointer(QPointF point) override;
    bool postKeyEvent(quint32 keyCode, bool down, quint64 flags) override;
    bool postScrollWheel(int clicks, QPointF point) override;
    quint64 heldModifierFlags() override;

    // Scripting.
    void movePointer(QPointF point);
    QList<Posted> posted() const;
    // Each wheel turn reaches the simulated page under it through `onScrollWheel`, which
    // tests connect to their page.
    struct WheelTurn {
        int clicks = 0;
        QPointF point;
        bool operator==(const WheelTurn&) const = default;
    };
    QList<WheelTurn> wheelTurns() const;
    void clearWheelTurns();
    std::function<void(const WheelTurn&)> onScrollWheel;
    // The modifiers the user holds on the simulated keyboard, keyFlag bits.
    void holdModifiers(quint64 flags);
    // Each key event after it is kept, so that tests can let an application answer a key.
    std::function<void(const Posted&)> onKeyEvent;

private:
    SimAccessibility& accessibility;
    mutable QMutex mutex;
    QPointF pointer;
    QList<Posted> events;
    QList<WheelTurn> turns;
    quint64 heldFlags = 0;
};

} // namespace quorvel::sim
