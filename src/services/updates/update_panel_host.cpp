#include "services/updates/update_panel_host.h"

#include "panels/panel/floating_panel.h"

#include "platform/main_queue.h"
#include <utility>

namespace quorvel {

UpdatePanelHost::UpdatePanelHost(Services services, UpdatePanelModel& model)
    : services(std::move(services))
    , model(model)
{
}

UpdatePanelHost::~UpdatePanelHost()
{
    delete shown.data();
    for (const auto& panel : closing)
        delete panel.data();
}

void UpdatePanelHost::showUpdatePanel()
{
    if (!shown) {
        const ColorScheme scheme = services.scheme();
        auto* view = new UpdatePanelView(model, {services.tips, services.appIcon, scheme, services.openUrl});
        shown = new FloatingPanel(services.screens, scheme, view);
        shown->setOnEscape([&model = model] { model.escape(); });
        shown->follow(&model, &UpdatePanelModel::changed);
    }
    // On the next turn, once the view has taken the new stage: sized again and put back at
    // the corner.
    performOnMainRunLoop(shown, [panel = shown, corner = services.corner] {
        if (panel)
            panel->placeAtCorner(corner(), false);
    });
}

void UpdatePanelHost::closeUpdatePanel()
{
    if (!shown)
        return;
    shown->hide();
    shown->deleteLater();
    closing.removeAll(nullptr);
    closing.append(std::exchange(shown, nullptr));
}

void UpdatePanelHost::bringUpdatePanelToFront()
{
    if (shown)
        shown->orderFront(false);
}

} // namespace quorvel
