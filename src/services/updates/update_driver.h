#pragma once

#include "services/updates/update_panel_model.h"
#include "services/updates/updater.h"

#include <QUrl>

namespace quorvel {

// Where the update panel appears: the driver says when, the presenter knows how.
class UpdatePanelPresenter {
public:
    virtual ~UpdatePanelPresenter() = default;
    // Makes the panel when there is none, then puts it back at the preferred corner on
    // the next turn of the main loop, without taking the focus.
    virtual void showUpdatePanel() = 0;
    virtual void closeUpdatePanel() = 0;
    // Orders the panel to the front without the focus; nothing when there is none.
    virtual void bringUpdatePanelToFront() = 0;
};

// The application's user driver: every moment of an update that the user sees goes
// through here into the update panel, or, for a check with nothing newer or a failure,
// into the send flow's result panel.
class UpdateDriver final : public UpdateUserDriver {
public:
    struct Services {
        UpdatePanelPresenter* panel = nullptr; // none: updates are only logged, until `setPanel`
        // A result that closes itself; texts in English.
        std::function<void(const QString& title, const QString& message)> showResult;
        // A problem result that stays until dismissed; the message is shown as given.
        std::function<void(const QString& title, const QString& message)> showProblem;
        std::function<void(const QString& event)> noteTrail;
        QString versionText;
        QUrl releaseNotesPage; // offered when an update names no notes of its own
    };

    explicit UpdateDriver(Services services);

    UpdatePanelModel& model() { return panelModel; }
    // The panel is made over the driver's own model, so it comes after the driver.
    void setPanel(UpdatePanelPresenter* panel) { services.panel = panel; }
    quint64 expectedLength() const { return expected; }
    quint64 receivedLength() const { return received; }

    void showUpdatePermissionRequest(std::function<void(bool automatic, bool sendProfile)> reply) override;
    void showUserInitiatedUpdateCheck(UpdateCancellation cancel) override;
    void showUpdateFound(const UpdateItem& item, const UpdateState& state, UpdateReply reply) override;
    void showUpdateNotFound(const UpdateError& error, UpdateAcknowledgement acknowledge) override;
    void showUpdaterError(const UpdateError& error, UpdateAcknowledgement acknowledge) override;
    void showDownloadInitiated(UpdateCancellation cancel) override;
    void showDownloadExpectedLength(quint64 length) override;
    void showDownloadReceivedData(quint64 length) override;
    void showExtractionStarted() override;
    void showReadyToInstallAndRelaunch(UpdateReply reply) override;
    void showInstallingUpdate(bool applicationTerminated, std::function<void()> retryTerminating) override;
    void showUpdateInstalledAndRelaunched(bool relaunched, UpdateAcknowledgement acknowledge) override;
    void showUpdateInFocus() override;
    void dismissUpdateInstallation() override;

private:
    void showPanel();
    void closePanel();

    Services services;
    UpdatePanelModel panelModel;
    quint64 expected = 0;
    quint64 received = 0;
};

} // namespace quorvel
