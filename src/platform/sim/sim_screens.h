#pragma once

#include "platform/screens.h"

namespace quorvel::sim {

// Screens the test lays out: by default one 1440×900 screen with a 25-point panel along its top.
class SimScreens final : public Screens {
public:
    SimScreens();

    QList<ScreenInfo> screens() const override { return layout; }
    QPointF mouseLocation() const override { return mouse; }

    // The first screen is the main one.
    void setScreens(QList<ScreenInfo> screens) { layout = std::move(screens); }
    void setMouseLocation(QPointF location) { mouse = location; }

private:
    QList<ScreenInfo> layout;
    QPointF mouse;
};

} // namespace quorvel::sim
