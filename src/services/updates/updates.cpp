#include "services/updates/updates.h"

#include "platform/log.h"
#include "platform/scheduler.h"
#include "services/updates/update_trail.h"

namespace quorvel {

Updates::Updates(Defaults& defaults, const Scheduler& clock, UpdateDriver::Services driverServices,
                 const MakeUpdater& makeUpdater, QObject* parent)
    : QObject(parent)
    , defaults(defaults)
    , clock(clock)
{
    driverServices.noteTrail = [this](const QString& event) { noteTrail(event); };
    userDriver = std::make_unique<UpdateDriver>(std::move(driverServices));
    ownUpdater = makeUpdater(*userDriver, *this);
    syncAutomatic();
}

Updates::~Updates() = default;

void Updates::syncAutomatic()
{
    // Read the updater's setting, then set it back explicitly.
    const bool on = ownUpdater->automaticallyChecksForUpdates();
    ownUpdater->setAutomaticallyChecksForUpdates(on);
    if (on == automaticChecks)
        return;
    automaticChecks = on;
    Q_EMIT automaticChanged(on);
}

void Updates::start()
{
    if (const auto failure = ownUpdater->start())
        qCCritical(logUpdates, "updates didn't start: %s", qUtf8Printable(failure->description));
    syncAutomatic();
}

void Updates::writeAutomatic(bool on)
{
    ownUpdater->setAutomaticallyChecksForUpdates(on);
    if (on == automaticChecks)
        return;
    automaticChecks = on;
    Q_EMIT automaticChanged(on);
}

void Updates::checkForUpdates()
{
    ownUpdater->checkForUpdates();
}

void Updates::logCheckFinished(UpdateCheckKind kind, const std::optional<UpdateError>& error)
{
    qCInfo(logUpdates, "update check finished, kind %ld, %s", long(kind),
           qUtf8Printable(error ? error->description : QStringLiteral("no error")));
    noteTrail(updateTrail::checkFinished(kind, error));
}

void Updates::noteTrail(const QString& event)
{
    updateTrail::append(defaults, clock.currentDateTime(), event);
}

void Updates::updateCycleFinished(UpdateCheckKind kind, const std::optional<UpdateError>& error)
{
    logCheckFinished(kind, error);
    Q_EMIT checkFinished();
}

} // namespace quorvel
