#include "model/payloads/page_link.h"

#include "model/file_names.h"
#include "platform/background_queue.h"
#include "platform/web_browsers.h"

#include <QMutexLocker>
#include <algorithm>

namespace quorvel::PageLink {

std::shared_ptr<Pending> Pending::start(const std::optional<RunningApplication>& front,
                                        const BrowserPageReader& browsers)
{
    if (!front || front->bundleIdentifier.isEmpty() || !isWebBrowser(*front))
        return nullptr;
    if (!browsers.canAutomate || !browsers.canAutomate(front->bundleIdentifier) || !browsers.frontPage)
        return nullptr;

    const std::shared_ptr<Pending> pending(new Pending(front->processIdentifier));
    runInBackground(QualityOfService::userInitiated, [pending, browser = *front, read = browsers.frontPage] {
        const BrowserReader::Result page = read(browser);
        // Only a web page can be credited; a local file or a browser page stays unnamed.
        if (page.kind() == BrowserReader::Result::Kind::page && page.url().startsWith(QLatin1String("http")))
            pending->store(page.title(), page.url());
    });
    return pending;
}

Pending::Pending(qint32 processIdentifier)
    : processIdentifier(processIdentifier)
{
}

std::optional<QString> Pending::url() const
{
    QMutexLocker locker(&lock);
    return fetchedUrl;
}

std::optional<QString> Pending::pageTitle() const
{
    QMutexLocker locker(&lock);
    return fetchedTitle;
}

void Pending::store(const QString& title, const QString& address)
{
    QMutexLocker locker(&lock);
    fetchedTitle = title;
    fetchedUrl = address;
}

std::optional<Shown> Shown::underPoint(QPointF point, const Screens& screens, const WindowList& windowList,
                                       const Workspace& workspace)
{
    const QList<ScreenInfo> all = screens.screens();
    if (all.isEmpty())
        return std::nullopt;
    // The window list counts y down from the top edge of the primary screen.
    const QRectF primary = all.first().frame;
    const QPointF listPoint(point.x(), primary.y() + primary.height() - point.y());
    const auto window = windowList.windowAt(listPoint, workspace.currentApplication().processIdentifier);
    if (!window)
        return std::nullopt;
    return Shown{*window->ownerPid, window->title, false};
}

std::optional<Shown> Shown::forWindow(quint32 number, const WindowList& windowList)
{
    const auto window = windowList.window(number);
    if (!window || !window->ownerPid)
        return std::nullopt;
    return Shown{*window->ownerPid, window->title, false};
}

std::optional<QString> sourceName(const std::optional<Shown>& shown, const std::shared_ptr<const Pending>& pending,
                                  const Workspace& workspace)
{
    if (!shown)
        return std::nullopt;
    const QList<RunningApplication> running = workspace.runningApplications();
    const auto application = std::find_if(running.cbegin(), running.cend(), [&](const RunningApplication& each) {
        return each.processIdentifier == shown->pid && !each.isTerminated;
    });
    if (application == running.cend())
        return std::nullopt;
    const std::optional<QString> appName =
        application->localizedName.isEmpty() ? std::nullopt : std::optional(application->localizedName);

    const bool pageApplies =
        pending && pending->pid() == shown->pid && (shown->front || titlesMatch(shown->title, pending->pageTitle()));
    if (!pageApplies)
        return appName;
    if (const auto address = pending->url())
        if (const auto host = linkHost(*address))
            return host;
    return appName;
}

bool titlesMatch(const std::optional<QString>& windowTitle, const std::optional<QString>& pageTitle)
{
    const QString window = windowTitle.value_or(QString()).trimmed();
    const QString page = pageTitle.value_or(QString()).trimmed();
    if (window.isEmpty() || page.isEmpty())
        return false;
    return window == page || window.startsWith(page + QLatin1Char(' '));
}

} // namespace quorvel::PageLink
