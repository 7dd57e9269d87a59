#pragma once

#include "services/updates/update_feed.h"
#include "services/updates/update_fetcher.h"
#include "services/updates/updater.h"

#include <QObject>
#include <QUrl>

#include <memory>

namespace quorvel {

class Defaults;
class Scheduler;

// The updater of this build: reads the signed feed over HTTPS, offers the newest build
// above the running one, downloads it, checks its signature, length and hash, unpacks it
// and swaps it in, for a copy installed in the user's own folder.
class FeedUpdater final : public QObject, public Updater {
    Q_OBJECT
public:
    static constexpr std::chrono::hours checkInterval{24};
    // The first automatic check of a run waits this long after the start.
    static constexpr std::chrono::minutes firstCheckDelay{1};
    // How often an install waiting for a recording or capture to end looks again.
    static constexpr std::chrono::seconds busyRecheck{1};

    // How this copy was installed.
    enum class Installation { userFolder, packageManager, elsewhere };

    struct Settings {
        QUrl feed; // empty: this build checks nothing
        QList<QByteArray> publicKeys; // raw Ed25519 keys; none: this build checks nothing
        qint64 currentBuild = 0;
        Installation installation = Installation::elsewhere;
        QString installRoot; // for a user-folder copy
        QString downloadFolder; // where archives wait to be checked
        updateFeed::Rules rules;
    };

    struct Services {
        Defaults& defaults;
        Scheduler& scheduler;
        // True while a recording or capture runs: an install waits for it.
        std::function<bool()> busy;
        // Starts the installed program once this one has ended, then ends this one.
        std::function<void(const QString& executable)> relaunch;
    };

    // Keys in the defaults store.
    static inline const QString automaticKey = QStringLiteral("updates.automatic");
    static inline const QString lastCheckKey = QStringLiteral("updates.lastCheck");
    // The build an update installed, read by the next start to say it was installed.
    static inline const QString installedBuildKey = QStringLiteral("updates.installedBuild");

    FeedUpdater(Settings settings, Services services, UpdateUserDriver& driver, UpdaterDelegate& delegate,
                QObject* parent = nullptr);
    ~FeedUpdater() override;

    std::optional<UpdateError> start() override;
    bool automaticallyChecksForUpdates() const override;
    void setAutomaticallyChecksForUpdates(bool on) override;
    void checkForUpdates() override;
    std::optional<QDateTime> lastUpdateCheckDate() const override;

    bool cycleRunning() const { return bool(cycle); }
    // The automatic check waiting on the schedule, if any.
    bool checkScheduled() const { return scheduledCheck.isActive(); }

private:
    struct Cycle;

    std::optional<UpdateError> unusable() const;
    void schedule();
    void begin(UpdateCheckKind kind);
    void feedArrived(const UpdateFetcher::FeedResult& result);
    void offer(const UpdateItem& item);
    void download();
    void downloaded(const UpdateFetcher::DownloadResult& result);
    void unpacked(const std::optional<UpdateError>& problem);
    void installWhenIdle();
    void install();
    void cancelCycle();
    void fail(const UpdateError& error);
    void finish(const std::optional<UpdateError>& error);
    void removeLeftovers();

    Settings settings;
    Services services;
    UpdateUserDriver& driver;
    UpdaterDelegate& delegate;
    UpdateFetcher fetcher;
    std::unique_ptr<Cycle> cycle;
    ScopedTimer scheduledCheck;
    ScopedTimer busyTimer;
    bool started = false;
};

} // namespace quorvel
