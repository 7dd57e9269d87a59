#include "services/updates/update_driver.h"

#include "model/localized_text.h"
#include "platform/log.h"
#include "services/updates/update_trail.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace quorvel {

namespace {

// Runs `action` on the first call only; later calls are logged and dropped, so a reply
// never reaches the updater twice.
template <typename... Args> std::function<void(Args...)> once(std::function<void(Args...)> action, const char* what)
{
    auto pending = std::make_shared<std::function<void(Args...)>>(std::move(action));
    return [pending, what](Args... args) {
        if (!*pending) {
            qCInfo(logUpdates, "%s was answered already", what);
            return;
        }
        auto run = std::exchange(*pending, nullptr);
        run(args...);
    };
}

} // namespace

UpdateDriver::UpdateDriver(Services services)
    : services(std::move(services))
{
}

void UpdateDriver::showUpdatePermissionRequest(std::function<void(bool automatic, bool sendProfile)> reply)
{
    if (reply)
        reply(true, false);
}

void UpdateDriver::showUserInitiatedUpdateCheck(UpdateCancellation cancel)
{
    auto cancelOnce = once(std::move(cancel), "the check's cancellation");
    panelModel.setOnCancel([this, cancelOnce] {
        if (cancelOnce)
            cancelOnce();
        closePanel();
    });
    panelModel.setStage(UpdatePanelModel::Stage::checking());
    showPanel();
}

void UpdateDriver::showUpdateFound(const UpdateItem& item, const UpdateState& state, UpdateReply reply)
{
    qCInfo(logUpdates, "update found: %s, asked by the person: %d", qUtf8Printable(item.versionString()),
           int(state.userInitiated));
    if (services.noteTrail)
        services.noteTrail(updateTrail::updateFound(item.versionString(), state.userInitiated));
    panelModel.setVersion(item.version);
    if (item.notes)
        panelModel.setNotes(item.notes);
    else if (!services.releaseNotesPage.isEmpty())
        panelModel.setNotes(services.releaseNotesPage);
    else
        panelModel.setNotes(std::nullopt);
    const auto answer = once(std::move(reply), "the found update");
    panelModel.setOnInstall([answer] { answer(UpdateChoice::install); });
    panelModel.setOnLater([this, answer] {
        answer(UpdateChoice::later);
        closePanel();
    });
    panelModel.setStage(UpdatePanelModel::Stage::found(state.stage != 0));
    showPanel();
}

void UpdateDriver::showUpdateNotFound(const UpdateError& error, UpdateAcknowledgement acknowledge)
{
    qCInfo(logUpdates, "no update: %s", qUtf8Printable(error.description));
    closePanel();
    if (services.showResult)
        services.showResult(QStringLiteral("Quorvel is up to date"),
                            localizedFormat(QStringLiteral("Version %@."), {services.versionText}));
    if (acknowledge)
        acknowledge();
}

void UpdateDriver::showUpdaterError(const UpdateError& error, UpdateAcknowledgement acknowledge)
{
    qCWarning(logUpdates, "update error: %s", qUtf8Printable(error.description));
    closePanel();
    if (services.showProblem)
        services.showProblem(QStringLiteral("Couldn't check for updates"), error.description);
    if (acknowledge)
        acknowledge();
}

void UpdateDriver::showDownloadInitiated(UpdateCancellation cancel)
{
    expected = 0;
    received = 0;
    auto cancelOnce = once(std::move(cancel), "the download's cancellation");
    panelModel.setOnCancel([this, cancelOnce] {
        if (cancelOnce)
            cancelOnce();
        closePanel();
    });
    panelModel.setStage(UpdatePanelModel::Stage::downloading(std::nullopt));
    showPanel();
}

void UpdateDriver::showDownloadExpectedLength(quint64 length)
{
    expected = length;
}

void UpdateDriver::showDownloadReceivedData(quint64 length)
{
    received += length;
    if (expected == 0)
        return;
    panelModel.setStage(UpdatePanelModel::Stage::downloading(std::min(1.0, double(received) / double(expected))));
}

void UpdateDriver::showExtractionStarted()
{
    panelModel.setStage(UpdatePanelModel::Stage::preparing());
    showPanel();
}

void UpdateDriver::showReadyToInstallAndRelaunch(UpdateReply reply)
{
    if (reply)
        reply(UpdateChoice::install);
}

void UpdateDriver::showInstallingUpdate(bool, std::function<void()>)
{
    panelModel.setStage(UpdatePanelModel::Stage::installing());
    showPanel();
}

void UpdateDriver::showUpdateInstalledAndRelaunched(bool, UpdateAcknowledgement acknowledge)
{
    closePanel();
    if (acknowledge)
        acknowledge();
}

void UpdateDriver::showUpdateInFocus()
{
    if (services.panel)
        services.panel->bringUpdatePanelToFront();
}

void UpdateDriver::showPanel()
{
    if (services.panel)
        services.panel->showUpdatePanel();
}

void UpdateDriver::closePanel()
{
    if (services.panel)
        services.panel->closeUpdatePanel();
}

void UpdateDriver::dismissUpdateInstallation()
{
    closePanel();
}

} // namespace quorvel
