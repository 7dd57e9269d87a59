#pragma once

#include "model/settings/look_choices.h"
#include "platform/color_scheme.h"
#include "services/updates/update_driver.h"
#include "services/updates/update_panel_view.h"

#include <QPointer>

namespace quorvel {

class FloatingPanel;
class Screens;

// Shows the update panel: a floating panel over the view of the driver's model, at the
// preferred corner, never taking the focus.
class UpdatePanelHost final : public UpdatePanelPresenter {
public:
    struct Services {
        Screens& screens;
        TipCenter& tips;
        std::function<PanelCorner()> corner;
        std::function<ColorScheme()> scheme;
        QIcon appIcon;
        std::function<void(const QUrl& url)> openUrl;
    };

    UpdatePanelHost(Services services, UpdatePanelModel& model);
    ~UpdatePanelHost() override;

    void showUpdatePanel() override;
    void closeUpdatePanel() override;
    void bringUpdatePanelToFront() override;

    FloatingPanel* panel() const { return shown; }

private:
    Services services;
    UpdatePanelModel& model;
    QPointer<FloatingPanel> shown;
    // Closed panels wait for the event loop to delete them (a button of theirs may be
    // running); the host deletes what is still waiting when it goes.
    QList<QPointer<FloatingPanel>> closing;
};

} // namespace quorvel
