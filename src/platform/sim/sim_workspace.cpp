#include "platform/sim/sim_workspace.h"

#include "platform/application_identity.h"
#include "platform/main_queue.h"

#include <QColor>
#include <QPixmap>

#include <algorithm>

namespace quorvel::sim {

SimWorkspace::SimWorkspace(Scheduler& scheduler, QObject* parent)
    : Workspace(parent)
    , scheduler(scheduler)
{
    RunningApplication self;
    self.bundleIdentifier = ownBundleIdentifier;
    self.localizedName = QStringLiteral("Quorvel");
    self.processIdentifier = 500;
    self.activationPolicy = ActivationPolicy::accessory;
    self.bundlePath = QStringLiteral("/Applications/Quorvel.app");
    running.append(self);
}

QList<RunningApplication> SimWorkspace::runningApplications() const
{
    return running;
}

std::optional<RunningApplication> SimWorkspace::frontmostApplication() const
{
    for (const auto& application : running)
        if (application.processIdentifier == frontmostPid && !application.isTerminated)
            return application;
    return std::nullopt;
}

RunningApplication SimWorkspace::currentApplication() const
{
    return running.first();
}

QIcon SimWorkspace::iconForFile(const QString& path) const
{
    iconPaths.append(path);
    const bool isInstalled = std::any_of(installed.begin(), installed.end(),
                                         [&](const auto& application) { return application.path == path; });
    if (!isInstalled)
        return {};
    QPixmap square(64, 64);
    square.fill(QColor::fromHsv(int(qHash(path) % 360), 160, 200));
    return QIcon(square);
}

bool SimWorkspace::activate(const RunningApplication& application)
{
    const RunningApplication* target = find(application.processIdentifier);
    if (!target || target->isTerminated)
        return false;
    requests.append(application);
    const qint32 pid = application.processIdentifier;
    scheduler.after(activationDelay, this, [this, pid] { bringToFront(pid); });
    return true;
}

bool SimWorkspace::openApplication(const QString& path)
{
    const auto entry = std::find_if(installed.begin(), installed.end(),
                                    [&](const auto& application) { return application.path == path; });
    if (path.isEmpty() || entry == installed.end())
        return false;
    return activate(launch(entry->bundleIdentifier, entry->name));
}

void SimWorkspace::install(const QString& bundleIdentifier, const QString& name, const QString& path)
{
    uninstall(bundleIdentifier);
    installed.append(
        {bundleIdentifier, name, path.isEmpty() ? QStringLiteral("/Applications/%1.app").arg(name) : path});
}

void SimWorkspace::uninstall(const QString& bundleIdentifier)
{
    installed.removeIf([&](const auto& application) { return application.bundleIdentifier == bundleIdentifier; });
}

RunningApplication SimWorkspace::launch(const QString& bundleIdentifier, const QString& name, ActivationPolicy policy)
{
    const auto path = applicationPath(bundleIdentifier);
    if (!path)
        install(bundleIdentifier, name.isEmpty() ? bundleIdentifier : name);
    const auto entry = std::find_if(installed.begin(), installed.end(), [&](const auto& application) {
        return application.bundleIdentifier == bundleIdentifier;
    });
    RunningApplication application;
    application.bundleIdentifier = bundleIdentifier;
    application.localizedName = name.isEmpty() ? entry->name : name;
    application.processIdentifier = nextPid++;
    application.activationPolicy = policy;
    application.bundlePath = entry->path;
    return launch(application);
}

RunningApplication SimWorkspace::launch(RunningApplication application)
{
    running.append(application);
    performOnMainRunLoop(this, [this, application] { Q_EMIT didLaunchApplication(application); });
    return application;
}

void SimWorkspace::bringToFront(const QString& bundleIdentifier)
{
    for (const auto& application : running)
        if (application.bundleIdentifier == bundleIdentifier && !application.isTerminated)
            return bringToFront(application.processIdentifier);
}

void SimWorkspace::bringToFront(qint32 processIdentifier)
{
    const RunningApplication* application = find(processIdentifier);
    if (!application || application->isTerminated || frontmostPid == processIdentifier)
        return;
    frontmostPid = processIdentifier;
    performOnMainRunLoop(this, [this, activated = *application] { Q_EMIT didActivateApplication(activated); });
}

void SimWorkspace::terminate(qint32 processIdentifier)
{
    RunningApplication* application = find(processIdentifier);
    if (!application || application->isTerminated)
        return;
    application->isTerminated = true;
    const RunningApplication ended = *application;
    running.removeIf([&](const auto& each) { return each.processIdentifier == processIdentifier; });
    if (frontmostPid == processIdentifier)
        frontmostPid = -1;
    performOnMainRunLoop(this, [this, ended] { Q_EMIT didTerminateApplication(ended); });
}

RunningApplication* SimWorkspace::find(qint32 processIdentifier)
{
    for (auto& application : running)
        if (application.processIdentifier == processIdentifier)
            return &application;
    return nullptr;
}

} // namespace quorvel::sim
