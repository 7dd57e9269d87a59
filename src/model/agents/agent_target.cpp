#include "model/agents/agent_target.h"
#include "model/whole_number.h"
#include "platform/web_browsers.h"

#include <QFileInfo>

#include <cmath>

namespace quorvel {

QString AgentTarget::id() const
{
    if (webTab)
        return QStringLiteral("web:") + bundleID + QLatin1Char(':') + QString::number(webTab->window) +
            QLatin1Char(':') + QString::number(webTab->tab);
    if (window) {
        const QRectF frame = window->frame.normalized();
        return QStringLiteral("win:") + bundleID + QLatin1Char(':') +
            QStringList{wholeNumber(frame.x()), wholeNumber(frame.y()), wholeNumber(frame.width()),
                        wholeNumber(frame.height())}
                .join(QLatin1Char(','));
    }
    return bundleID;
}

const QStringList& AgentTarget::terminalIDs()
{
    static const QStringList ids{
        QStringLiteral("com.apple.Terminal"),
        QStringLiteral("com.googlecode.iterm2"),
        QStringLiteral("dev.warp.Warp-Stable"),
        QStringLiteral("com.mitchellh.ghostty"),
    };
    return ids;
}

bool AgentTarget::isTerminalID(const QString& bundleID)
{
    return terminalIDs().contains(bundleID, Qt::CaseSensitive);
}

AgentTargets::AgentTargets(const Workspace& workspace)
    : workspace(workspace)
{
}

void AgentTargets::setWindowLister(WindowLister lister)
{
    listWindows = std::move(lister);
}

std::optional<AgentTarget> AgentTargets::forBundleID(const QString& bundleID) const
{
    const QList<RunningApplication> running = workspace.runningApplications(bundleID);
    std::optional<QString> path = workspace.applicationPath(bundleID);
    // An application kept inside a support folder is a helper, not an installed one.
    if (path && path->contains(QLatin1String("/Library/Application Support/")))
        path.reset();
    if (running.isEmpty() && !path)
        return std::nullopt;

    QString name;
    if (!running.isEmpty() && !running.first().localizedName.isEmpty())
        name = running.first().localizedName;
    else if (const auto displayName = path ? appDisplayName(*path) : std::nullopt)
        name = *displayName;
    else if (!path)
        name = bundleID;
    else
        name = QFileInfo(*path).completeBaseName();
    return AgentTarget{bundleID, name, AgentTarget::isTerminalID(bundleID), std::nullopt, std::nullopt};
}

QString AgentTargets::appName(const QString& bundleID) const
{
    const auto target = forBundleID(bundleID);
    return target ? target->name : bundleID;
}

std::optional<RunningApplication> AgentTargets::runningApp(const AgentTarget& target) const
{
    for (const RunningApplication& application : workspace.runningApplications(target.bundleID))
        if (!application.isTerminated)
            return application;
    return std::nullopt;
}

bool AgentTargets::isBrowser(const QString& bundleID) const
{
    for (const RunningApplication& application : workspace.runningApplications(bundleID))
        if (isWebBrowser(application))
            return true;
    return isWebBrowser(bundleID, workspace.applicationPath(bundleID).value_or(QString()));
}

std::optional<QString> AgentTargets::appDisplayName(const QString& applicationPath) const
{
    for (const InstalledApplication& application : workspace.installedApplications())
        if (application.path == applicationPath && !application.name.isEmpty())
            return application.name;
    return std::nullopt;
}

std::optional<QIcon> AgentTargets::icon(const AgentTarget& target)
{
    const auto cached = iconCache.constFind(target.bundleID);
    if (cached != iconCache.constEnd())
        return *cached;
    const auto path = workspace.applicationPath(target.bundleID);
    if (!path)
        return std::nullopt;
    const QIcon read = workspace.iconForFile(*path);
    if (read.isNull())
        return std::nullopt;
    iconCache.insert(target.bundleID, read);
    return read;
}

std::optional<QPixmap> AgentTargets::smallIcon(const AgentTarget& target)
{
    const auto full = icon(target);
    if (!full)
        return std::nullopt;
    return full->pixmap(QSize(16, 16));
}

QList<AgentTarget> AgentTargets::windowTargets(const AgentTarget& target, int limit) const
{
    if (target.webTab || !listWindows)
        return {};
    const auto application = runningApp(target);
    if (!application)
        return {};
    return perWindowTargets(target, listWindows(*application), limit);
}

QList<AgentTarget> AgentTargets::perWindowTargets(const AgentTarget& target, const QList<AppWindow>& windows, int limit)
{
    if (windows.size() < 2)
        return {};
    QList<AgentTarget> targets;
    for (const AppWindow& window : windows.first(qMin(qsizetype(qMax(limit, 0)), windows.size()))) {
        AgentTarget perWindow = target;
        perWindow.window = window;
        targets.append(perWindow);
    }
    return targets;
}

} // namespace quorvel
