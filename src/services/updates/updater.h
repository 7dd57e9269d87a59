#pragma once

#include "services/updates/update_types.h"

#include <QDateTime>

#include <optional>

namespace quorvel {

// Everything an update surface could show, called by the updater on the main thread.
// Each reply, acknowledgement and cancellation counts once; a repeat is ignored.
class UpdateUserDriver {
public:
    virtual ~UpdateUserDriver() = default;

    // Whether the updater may check on its own; answered at once.
    virtual void showUpdatePermissionRequest(std::function<void(bool automatic, bool sendProfile)> reply) = 0;
    virtual void showUserInitiatedUpdateCheck(UpdateCancellation cancel) = 0;
    virtual void showUpdateFound(const UpdateItem& item, const UpdateState& state, UpdateReply reply) = 0;
    virtual void showUpdateNotFound(const UpdateError& error, UpdateAcknowledgement acknowledge) = 0;
    virtual void showUpdaterError(const UpdateError& error, UpdateAcknowledgement acknowledge) = 0;
    virtual void showDownloadInitiated(UpdateCancellation cancel) = 0;
    virtual void showDownloadExpectedLength(quint64 length) = 0;
    virtual void showDownloadReceivedData(quint64 length) = 0;
    virtual void showExtractionStarted() = 0;
    virtual void showReadyToInstallAndRelaunch(UpdateReply reply) = 0;
    virtual void showInstallingUpdate(bool applicationTerminated, std::function<void()> retryTerminating) = 0;
    virtual void showUpdateInstalledAndRelaunched(bool relaunched, UpdateAcknowledgement acknowledge) = 0;
    virtual void showUpdateInFocus() = 0;
    virtual void dismissUpdateInstallation() = 0;
};

// Told by the updater after every check, whatever its end.
class UpdaterDelegate {
public:
    virtual ~UpdaterDelegate() = default;
    virtual void updateCycleFinished(UpdateCheckKind kind, const std::optional<UpdateError>& error) = 0;
};

// The updater: checks a feed, downloads, verifies and installs, telling the user driver
// each step. Lives on the main thread.
class Updater {
public:
    virtual ~Updater() = default;

    // Starts the schedule of automatic checks; an error when the updater cannot work.
    virtual std::optional<UpdateError> start() = 0;
    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void setAutomaticallyChecksForUpdates(bool on) = 0;
    // A check the user asked for: its progress and end go to the user driver.
    virtual void checkForUpdates() = 0;
    virtual std::optional<QDateTime> lastUpdateCheckDate() const = 0;
};

} // namespace quorvel
