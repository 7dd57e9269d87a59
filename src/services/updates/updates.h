#pragma once

#include "services/updates/update_driver.h"
#include "services/updates/updater.h"

#include <QObject>

#include <functional>
#include <memory>

namespace quorvel {

class Defaults;
class Scheduler;

// The application's one link to its updater: owns the user driver and the updater, keeps
// the automatic-checks switch in step with the updater and writes the end of every check
// to the log and the update trail.
class Updates final : public QObject, public UpdaterDelegate {
    Q_OBJECT
public:
    using MakeUpdater = std::function<std::unique_ptr<Updater>(UpdateUserDriver& driver, UpdaterDelegate& delegate)>;

    // `driverServices.noteTrail` is the checker's own; what is given there is replaced.
    Updates(Defaults& defaults, const Scheduler& clock, UpdateDriver::Services driverServices,
            const MakeUpdater& makeUpdater, QObject* parent = nullptr);
    ~Updates() override;

    UpdateDriver& driver() { return *userDriver; }
    Updater* updater() const { return ownUpdater.get(); }

    // Starts the updater; a failure is logged and the application runs on.
    void start();

    bool automatic() const { return automaticChecks; }
    // The updates group's switch: stored on the updater at once.
    void writeAutomatic(bool on);

    // A check the person asked for (the menus' rows, "Check now").
    void checkForUpdates();

    void logCheckFinished(UpdateCheckKind kind, const std::optional<UpdateError>& error);
    void noteTrail(const QString& event);

    void updateCycleFinished(UpdateCheckKind kind, const std::optional<UpdateError>& error) override;

Q_SIGNALS:
    void automaticChanged(bool on);
    // After every check: the date of the last check may have moved.
    void checkFinished();

private:
    void syncAutomatic();

    Defaults& defaults;
    const Scheduler& clock;
    std::unique_ptr<UpdateDriver> userDriver;
    std::unique_ptr<Updater> ownUpdater;
    bool automaticChecks = false;
};

} // namespace quorvel
