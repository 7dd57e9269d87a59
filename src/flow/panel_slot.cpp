#include "flow/panel_slot.h"

#include "panels/panel/floating_panel.h"

namespace quorvel {

PanelSlot::~PanelSlot()
{
    tearDown();
    delete current.data();
}

void PanelSlot::show(FloatingPanel* panel, std::function<void()> newTeardown)
{
    close();
    current = panel;
    teardown = std::move(newTeardown);
}

void PanelSlot::close()
{
    tearDown();
    if (FloatingPanel* panel = current.data()) {
        current = nullptr;
        panel->hide(); // drops what the panel follows
        panel->deleteLater();
    }
}

void PanelSlot::tearDown()
{
    if (auto action = std::exchange(teardown, nullptr))
        action();
}

} // namespace quorvel
