#include "model/agents/running_apps.h"

namespace quorvel {

qint32 runningAppPID(const RunningApplication& application, const WindowList& windows)
{
    if (application.processIdentifier > 0 || application.localizedName.isEmpty())
        return application.processIdentifier;
    for (const WindowInfo& window : windows.windows()) {
        if (window.ownerName == application.localizedName)
            return window.ownerPid.value_or(application.processIdentifier);
    }
    return application.processIdentifier;
}

bool isSameApp(const RunningApplication& application, const std::optional<RunningApplication>& other)
{
    if (!other)
        return false;
    if (application.processIdentifier > 0 && other->processIdentifier > 0)
        return application.processIdentifier == other->processIdentifier;
    return !application.bundleIdentifier.isEmpty() && application.bundleIdentifier == other->bundleIdentifier;
}

} // namespace quorvel
