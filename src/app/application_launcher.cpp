#include "app/application_launcher.h"

#include <memory>

namespace quorvel {

ApplicationLauncher::ApplicationLauncher(Workspace& workspace, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , workspace(workspace)
    , scheduler(scheduler)
{
}

void ApplicationLauncher::open(const QString& bundleIdentifier, Done done)
{
    const auto path = workspace.applicationPath(bundleIdentifier);
    if (!path)
        return done(std::nullopt, QStringLiteral("%1 is not installed").arg(bundleIdentifier));
    if (!workspace.openApplication(*path))
        return done(std::nullopt, QStringLiteral("%1 could not be started").arg(*path));

    // Whichever comes first, the start or the time-out, ends the wait.
    struct Wait {
        Done done;
        QMetaObject::Connection launched;
        Scheduler::TimerId timeout = 0;
    };
    auto wait = std::make_shared<Wait>();
    wait->done = std::move(done);
    const auto finish = [this, wait](std::optional<RunningApplication> application, const QString& error) {
        if (!wait->done)
            return;
        disconnect(wait->launched);
        scheduler.cancel(wait->timeout);
        std::exchange(wait->done, {})(std::move(application), error);
    };
    wait->launched = connect(&workspace, &Workspace::didLaunchApplication, this,
                             [finish, bundleIdentifier](const RunningApplication& application) {
                                 if (application.bundleIdentifier == bundleIdentifier)
                                     finish(application, {});
                             });
    wait->timeout = scheduler.after(startTimeout, this, [finish, path = *path] {
        finish(std::nullopt, QStringLiteral("%1 showed no window in time").arg(path));
    });
}

} // namespace quorvel
