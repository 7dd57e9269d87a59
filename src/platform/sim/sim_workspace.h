#pragma once

#include "platform/scheduler.h"
#include "platform/workspace.h"

#include <QStringList>

namespace quorvel::sim {

// A small desktop's applications. Quorvel itself runs from the start, as an accessory
// application; tests install, launch, bring to front and quit the others.
class SimWorkspace final : public Workspace {
    Q_OBJECT
public:
    explicit SimWorkspace(Scheduler& scheduler, QObject* parent = nullptr);

    using Workspace::runningApplications;
    QList<RunningApplication> runningApplications() const override;
    std::optional<RunningApplication> frontmostApplication() const override;
    RunningApplication currentApplication() const override;
    QList<InstalledApplication> installedApplications() const override { return installed; }
    // A plain square of the application's own colour for every installed path.
    QIcon iconForFile(const QString& path) const override;
    // Brings the application to the front after the activation delay.
    bool activate(const RunningApplication& application) override;
    // Launches the installed application at `path` and activates it.
    bool openApplication(const QString& path) override;

    // Scripting.
    void install(const QString& bundleIdentifier, const QString& name, const QString& path = {});
    void uninstall(const QString& bundleIdentifier);
    // Starts an application (installing it when needed) behind the front one.
    RunningApplication launch(const QString& bundleIdentifier, const QString& name = {},
                              ActivationPolicy policy = ActivationPolicy::regular);
    // Starts a process that reports no bundle identifier or no process identifier.
    RunningApplication launch(RunningApplication application);
    // Puts an application in front at once, as a click on it would.
    void bringToFront(const QString& bundleIdentifier);
    void bringToFront(qint32 processIdentifier);
    void terminate(qint32 processIdentifier);
    void setActivationDelay(Scheduler::Duration delay) { activationDelay = delay; }
    // Activation requests the applications made through `activate`, in order.
    QList<RunningApplication> activationRequests() const { return requests; }
    // The paths whose icons were read, in order.
    QStringList iconReads() const { return iconPaths; }

private:
    RunningApplication* find(qint32 processIdentifier);

    Scheduler& scheduler;
    QList<InstalledApplication> installed;
    QList<RunningApplication> running;
    QList<RunningApplication> requests;
    mutable QStringList iconPaths;
    qint32 frontmostPid = -1;
    qint32 nextPid = 501;
    Scheduler::Duration activationDelay{0};
};

} // namespace quorvel::sim
