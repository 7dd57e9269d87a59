#include "platform/workspace.h"

#include <QDir>

#include <algorithm>

namespace quorvel {

QList<RunningApplication> Workspace::runningApplications(const QString& bundleIdentifier) const
{
    QList<RunningApplication> matching;
    if (bundleIdentifier.isEmpty())
        return matching;
    for (const auto& application : runningApplications())
        if (application.bundleIdentifier == bundleIdentifier)
            matching.append(application);
    return matching;
}

ApplicationFolders Workspace::applicationFolders() const
{
    return {{QStringLiteral("/Applications"), QDir::homePath() + QStringLiteral("/Applications")},
            QStringLiteral(".app")};
}

bool Workspace::openApplication(const QString&)
{
    return false;
}

std::optional<QString> Workspace::applicationPath(const QString& bundleIdentifier) const
{
    const auto installed = installedApplications();
    const auto found = std::find_if(installed.begin(), installed.end(), [&](const auto& application) {
        return application.bundleIdentifier == bundleIdentifier;
    });
    if (found == installed.end())
        return std::nullopt;
    return found->path;
}

} // namespace quorvel
