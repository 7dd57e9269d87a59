#include "services/updates/feed_updater.h"

#include "platform/background_queue.h"
#include "platform/defaults.h"
#include "platform/log.h"
#include "platform/main_queue.h"
#include "services/updates/update_signature.h"
#include "services/updates/update_unpacker.h"
#include "services/updates/user_folder_install.h"

#include <QDir>
#include <QPointer>
#include <QUuid>

#include <algorithm>

namespace quorvel {

struct FeedUpdater::Cycle {
    UpdateCheckKind kind = UpdateCheckKind::asked;
    std::optional<UpdateItem> item;
    // The person answered Install: from then on every failure is told, even in a cycle
    // that started in the background.
    bool engaged = false;
    QString downloadFolder;
    QString stagingFolder;
    quint64 id = 0;

    bool asked() const { return kind != UpdateCheckKind::background || engaged; }
};

namespace {

quint64 lastCycleId = 0;

UpdateError notConfigured()
{
    return UpdateError{UpdateError::Code::notConfigured,
                       QStringLiteral("This build of Quorvel has no list of versions to check.")};
}

} // namespace

FeedUpdater::FeedUpdater(Settings settings, Services services, UpdateUserDriver& driver, UpdaterDelegate& delegate,
                         QObject* parent)
    : QObject(parent)
    , settings(std::move(settings))
    , services(std::move(services))
    , driver(driver)
    , delegate(delegate)
    , fetcher(this->services.scheduler, this->settings.rules)
{
}

FeedUpdater::~FeedUpdater()
{
    fetcher.cancel();
    if (cycle)
        removeLeftovers();
}

std::optional<UpdateError> FeedUpdater::unusable() const
{
    if (settings.feed.isEmpty() || settings.publicKeys.isEmpty())
        return notConfigured();
    if (!updateFeed::isAllowedAddress(settings.feed, settings.rules))
        return UpdateError{UpdateError::Code::insecureAddress,
                           QStringLiteral("This build's list of versions isn't on a secure address.")};
    switch (settings.installation) {
    case Installation::userFolder:
        return std::nullopt;
    case Installation::packageManager:
        return UpdateError{UpdateError::Code::packageManaged,
                           QStringLiteral("Updates come from your package manager.")};
    case Installation::elsewhere:
        break;
    }
    return UpdateError{
        UpdateError::Code::packageManaged,
        QStringLiteral("This copy of Quorvel wasn't installed in your own folder, so it can't update itself.")};
}

std::optional<UpdateError> FeedUpdater::start()
{
    started = true;
    // The first start asks once whether checks may run on their own.
    if (!services.defaults.boolean(automaticKey)) {
        driver.showUpdatePermissionRequest(
            [this](bool automatic, bool) { services.defaults.set(automaticKey, automatic); });
    }
    // The start after an update says so once.
    if (const auto installed = services.defaults.integer(installedBuildKey)) {
        services.defaults.remove(installedBuildKey);
        if (*installed == settings.currentBuild)
            driver.showUpdateInstalledAndRelaunched(true, [] {});
    }
    if (auto problem = unusable())
        return problem;
    schedule();
    return std::nullopt;
}

bool FeedUpdater::automaticallyChecksForUpdates() const
{
    return services.defaults.boolean(automaticKey).value_or(false);
}

void FeedUpdater::setAutomaticallyChecksForUpdates(bool on)
{
    if (services.defaults.boolean(automaticKey) != on)
        services.defaults.set(automaticKey, on);
    schedule();
}

std::optional<QDateTime> FeedUpdater::lastUpdateCheckDate() const
{
    return services.defaults.date(lastCheckKey);
}

void FeedUpdater::schedule()
{
    scheduledCheck.cancel();
    if (!started || !automaticallyChecksForUpdates() || unusable())
        return;
    Scheduler::Duration wait = firstCheckDelay;
    if (const auto last = lastUpdateCheckDate()) {
        const auto since = std::chrono::milliseconds(last->msecsTo(services.scheduler.currentDateTime()));
        wait = std::clamp<Scheduler::Duration>(checkInterval - since, firstCheckDelay, checkInterval);
    }
    scheduledCheck.start(services.scheduler, wait, [this] {
        if (cycle) // the person's own check runs; the next day comes after it
            return schedule();
        begin(UpdateCheckKind::background);
    });
}

void FeedUpdater::checkForUpdates()
{
    if (cycle) {
        driver.showUpdateInFocus();
        return;
    }
    begin(UpdateCheckKind::asked);
}

void FeedUpdater::begin(UpdateCheckKind kind)
{
    cycle = std::make_unique<Cycle>();
    cycle->kind = kind;
    cycle->id = ++lastCycleId;
    if (kind != UpdateCheckKind::background)
        driver.showUserInitiatedUpdateCheck([this, id = cycle->id] {
            if (cycle && cycle->id == id)
                cancelCycle();
        });
    if (const auto problem = unusable())
        return fail(*problem);
    fetcher.fetchFeed(settings.feed, [this](const UpdateFetcher::FeedResult& result) { feedArrived(result); });
}

void FeedUpdater::feedArrived(const UpdateFetcher::FeedResult& result)
{
    services.defaults.set(lastCheckKey, services.scheduler.currentDateTime());
    if (const auto* error = std::get_if<UpdateError>(&result))
        return fail(*error);
    const auto parsed = updateFeed::parse(std::get<QByteArray>(result), settings.rules);
    if (const auto* error = std::get_if<UpdateError>(&parsed))
        return fail(*error);
    const auto& feed = std::get<updateFeed::Parsed>(parsed);
    if (feed.invalidItems > 0)
        qCWarning(logUpdates, "the list of versions has %d entries that don't read", feed.invalidItems);
    const auto newest = updateFeed::newest(feed.items, settings.currentBuild);
    if (!newest)
        return fail(UpdateError{UpdateError::Code::noUpdateFound,
                                QStringLiteral("Nothing newer than build %1.").arg(settings.currentBuild)});
    if (!verifyUpdateSignature(settings.publicKeys, updateFeed::manifest(*newest), newest->signature))
        return fail(UpdateError{UpdateError::Code::notSigned,
                                QStringLiteral("The newest version on offer isn't signed by Quorvel's makers, so it "
                                               "was left alone.")});
    offer(*newest);
}

void FeedUpdater::offer(const UpdateItem& item)
{
    cycle->item = item;
    UpdateState state;
    state.userInitiated = cycle->kind != UpdateCheckKind::background;
    driver.showUpdateFound(item, state, [this, id = cycle->id](UpdateChoice choice) {
        if (!cycle || cycle->id != id || cycle->engaged)
            return;
        if (choice == UpdateChoice::later)
            return finish(std::nullopt);
        cycle->engaged = true;
        download();
    });
}

void FeedUpdater::download()
{
    cycle->downloadFolder = QDir(settings.downloadFolder).filePath(QUuid::createUuid().toString(QUuid::Id128));
    const UpdateItem& item = *cycle->item;
    driver.showDownloadInitiated([this, id = cycle->id] {
        if (cycle && cycle->id == id)
            cancelCycle();
    });
    driver.showDownloadExpectedLength(quint64(item.length));
    UpdateFetcher::Download request;
    request.url = item.url;
    request.filePath = QDir(cycle->downloadFolder).filePath(QStringLiteral("update-%1").arg(item.build));
    request.length = item.length;
    request.received = [this](quint64 bytes) { driver.showDownloadReceivedData(bytes); };
    request.finished = [this](const UpdateFetcher::DownloadResult& result) { downloaded(result); };
    fetcher.download(std::move(request));
}

void FeedUpdater::downloaded(const UpdateFetcher::DownloadResult& result)
{
    if (const auto* error = std::get_if<UpdateError>(&result))
        return fail(*error);
    driver.showExtractionStarted();
    const UpdateItem& item = *cycle->item;
    // The signature bound this hash; the fetcher already held the length to the byte.
    if (std::get<QByteArray>(result) != item.sha256)
        return fail(UpdateError{UpdateError::Code::notSigned,
                                QStringLiteral("The download isn't the one Quorvel's makers signed.")});
    cycle->stagingFolder = userFolderInstall::stagingFolder(settings.installRoot, item.build);
    const QString archive = QDir(cycle->downloadFolder).filePath(QStringLiteral("update-%1").arg(item.build));
    runInBackground(QualityOfService::userInitiated,
                    [self = QPointer<FeedUpdater>(this), id = cycle->id, archive, staging = cycle->stagingFolder,
                     build = item.build] {
                        auto problem = updateUnpacker::unpack(archive, staging);
                        if (!problem)
                            problem = userFolderInstall::checkStaged(staging, build);
                        performOnMainRunLoop([self, id, problem = std::move(problem), staging] {
                            if (self && self->cycle && self->cycle->id == id)
                                self->unpacked(problem);
                            else
                                QDir(staging).removeRecursively();
                        });
                    });
}

void FeedUpdater::unpacked(const std::optional<UpdateError>& problem)
{
    if (problem)
        return fail(*problem);
    driver.showReadyToInstallAndRelaunch([this, id = cycle->id](UpdateChoice choice) {
        if (!cycle || cycle->id != id)
            return;
        if (choice == UpdateChoice::install)
            return installWhenIdle();
        finish(std::nullopt);
    });
}

void FeedUpdater::installWhenIdle()
{
    // A relaunch would end a recording or a capture in the middle.
    if (services.busy && services.busy()) {
        busyTimer.start(services.scheduler, busyRecheck, [this] { installWhenIdle(); });
        return;
    }
    install();
}

void FeedUpdater::install()
{
    driver.showInstallingUpdate(false, [] {});
    const qint64 build = cycle->item->build;
    if (auto problem = userFolderInstall::install(settings.installRoot, cycle->stagingFolder, build))
        return fail(*problem);
    services.defaults.set(installedBuildKey, build);
    const QString executable = userFolderInstall::currentExecutable(settings.installRoot);
    finish(std::nullopt);
    if (services.relaunch)
        services.relaunch(executable);
}

void FeedUpdater::cancelCycle()
{
    fetcher.cancel();
    finish(UpdateError{UpdateError::Code::cancelled, QStringLiteral("The person cancelled it.")});
}

void FeedUpdater::fail(const UpdateError& error)
{
    if (cycle->asked()) {
        if (error.isNoUpdate())
            driver.showUpdateNotFound(error, [] {});
        else
            driver.showUpdaterError(error, [] {});
    } else {
        // A background check tells nobody; its end is in the log and the trail.
        driver.dismissUpdateInstallation();
    }
    finish(error);
}

void FeedUpdater::finish(const std::optional<UpdateError>& error)
{
    busyTimer.cancel();
    removeLeftovers();
    const UpdateCheckKind kind = cycle->kind;
    cycle.reset();
    schedule();
    delegate.updateCycleFinished(kind, error);
}

void FeedUpdater::removeLeftovers()
{
    if (!cycle->downloadFolder.isEmpty())
        QDir(cycle->downloadFolder).removeRecursively();
    if (!cycle->stagingFolder.isEmpty())
        QDir(cycle->stagingFolder).removeRecursively();
}

} // namespace quorvel
