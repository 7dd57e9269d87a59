// Result messages: one panel at the preferred corner, replaced by the next, closed only by
// its own dismissal while it is still the one shown.

#include "flow/flow.h"
#include "model/agents/agent_registry.h"
#include "model/agents/agent_target.h"
#include "model/settings/preferences.h"
#include "panels/panel/floating_panel.h"
#include "platform/platform.h"

namespace quorvel {

void Flow::showResult(const QString& title, const QString& message)
{
    send.afterModel.reset(); // a result ends any pending after-capture bar
    ResultView::Fields fields;
    fields.title = title;
    fields.message = message;
    fields.lifetime = resultLifetime;
    presentResult(std::move(fields));
}

void Flow::presentResult(ResultView::Fields fields)
{
    closeResult();
    auto panelRef = std::make_shared<QPointer<FloatingPanel>>();
    fields.onDismiss = dismissHandler(panelRef);
    const ColorScheme scheme = services.preferences.colorScheme();
    const ResultView::Services viewServices{
        services.platform.scheduler(), services.tips, scheme,
        [flow = QPointer<Flow>(this)](const QString& name) { return flow ? flow->appIcon(name) : QImage(); }};
    auto* panel =
        new FloatingPanel(services.platform.screens(), scheme, new ResultView(std::move(fields), viewServices));
    *panelRef = panel;
    shown.result.show(panel);
    panel->placeAtCorner(services.preferences.panelCorner(), false);
}

std::function<void()> Flow::dismissHandler(std::shared_ptr<QPointer<FloatingPanel>> panel)
{
    // An old message's countdown or close button must never close a newer one.
    return [flow = QPointer<Flow>(this), panel] {
        if (flow && *panel && flow->shown.result.panel() == panel->data())
            flow->closeResult();
    };
}

void Flow::closeResult()
{
    shown.result.close();
}

void Flow::closePreview()
{
    shown.preview.tearDown();
}

void Flow::closeAfterCaptureBar()
{
    shown.afterBar.close();
}

void Flow::closeTransientPanels()
{
    closePreview();
    closeResult();
    closeAfterCaptureBar();
    shown.preview.close();
}

QImage Flow::appIcon(const QString& appName) const
{
    constexpr int side = 20;
    for (const RunningApplication& application : services.platform.workspace().runningApplications()) {
        if (application.isTerminated || application.localizedName != appName)
            continue;
        if (const auto target = services.targets.forBundleID(application.bundleIdentifier))
            if (const auto icon = services.targets.icon(*target))
                return icon->pixmap(side * 2).toImage();
        break;
    }
    if (const auto icon = services.registry.iconForAppName(appName))
        return icon->pixmap(side * 2).toImage();
    return {};
}

} // namespace quorvel
