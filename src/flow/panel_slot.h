#pragma once

#include "panels/panel/floating_panel.h"

#include <QPointer>
#include <functional>

namespace quorvel {

// One of the flow's panels of a kind: at most one is shown at a time. Whoever shows it
// hands over the panel and what must be undone with it (a key monitor, a player).
class PanelSlot {
public:
    PanelSlot() = default;
    ~PanelSlot();
    PanelSlot(const PanelSlot&) = delete;
    PanelSlot& operator=(const PanelSlot&) = delete;

    // Closes the previous panel of the kind first.
    void show(FloatingPanel* panel, std::function<void()> teardown = {});
    // Runs the teardown and orders the panel out. The panel is deleted on a later turn,
    // since the close often comes from one of its own buttons or its countdown.
    void close();
    // Only the teardown, keeping the panel on screen.
    void tearDown();

    FloatingPanel* panel() const { return current; }
    bool isShown() const { return current != nullptr; }

private:
    QPointer<FloatingPanel> current;
    std::function<void()> teardown;
};

} // namespace quorvel
