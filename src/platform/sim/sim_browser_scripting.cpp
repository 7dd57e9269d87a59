#include "platform/sim/sim_browser_scripting.h"

#include <QMutexLocker>

namespace quorvel::sim {

BrowserReader::Result SimBrowserScripting::frontTab(const QString& bundleIdentifier, qint32, BrowserFamily family)
{
    QMutexLocker locker(&mutex);
    made.append({bundleIdentifier, family});
    const auto found = browsers.constFind(bundleIdentifier);
    if (found == browsers.cend() || found->scriptsFail)
        return BrowserReader::Result::none();
    if (!found->automationAllowed)
        return BrowserReader::Result::notAllowed();
    return found->frontPage.value_or(BrowserReader::Result::none());
}

bool SimBrowserScripting::canAutomate(const QString& bundleIdentifier)
{
    QMutexLocker locker(&mutex);
    return browsers.value(bundleIdentifier).automationAllowed;
}

void SimBrowserScripting::setFrontTab(const QString& bundleIdentifier, const QString& title, const QString& url)
{
    QMutexLocker locker(&mutex);
    browsers[bundleIdentifier].frontPage = BrowserReader::Result::page(title, url);
}

void SimBrowserScripting::closeWindows(const QString& bundleIdentifier)
{
    QMutexLocker locker(&mutex);
    browsers[bundleIdentifier].frontPage.reset();
}

void SimBrowserScripting::setAutomationAllowed(const QString& bundleIdentifier, bool allowed)
{
    QMutexLocker locker(&mutex);
    browsers[bundleIdentifier].automationAllowed = allowed;
}

void SimBrowserScripting::setScriptsFail(const QString& bundleIdentifier, bool fail)
{
    QMutexLocker locker(&mutex);
    browsers[bundleIdentifier].scriptsFail = fail;
}

std::optional<QString> SimBrowserScripting::tabList(const QString& bundleIdentifier, qint32, BrowserFamily)
{
    QMutexLocker locker(&mutex);
    const auto found = browsers.constFind(bundleIdentifier);
    if (found == browsers.cend() || found->scriptsFail || !found->automationAllowed)
        return std::nullopt;
    return found->tabLines;
}

bool SimBrowserScripting::switchTab(const QString& bundleIdentifier, qint32, BrowserFamily, int window, int tab)
{
    QMutexLocker locker(&mutex);
    switched.append({bundleIdentifier, window, tab});
    const auto found = browsers.find(bundleIdentifier);
    if (found == browsers.end() || found->scriptsFail || !found->automationAllowed || !found->tabLines)
        return false;
    for (const QString& line : found->tabLines->split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() >= 3 && fields[0].toInt() == window && fields[1].toInt() == tab) {
            found->frontPage = BrowserReader::Result::page(fields.value(3), fields[2]);
            return true;
        }
    }
    return false;
}

bool SimBrowserScripting::readsTabsOf(const RunningApplication& application)
{
    QMutexLocker locker(&mutex);
    return browsers.value(application.bundleIdentifier).readWithoutScripts;
}

void SimBrowserScripting::setTabLines(const QString& bundleIdentifier, const QString& lines)
{
    QMutexLocker locker(&mutex);
    browsers[bundleIdentifier].tabLines = lines;
}

void SimBrowserScripting::setReadWithoutScripts(const QString& bundleIdentifier)
{
    QMutexLocker locker(&mutex);
    browsers[bundleIdentifier].readWithoutScripts = true;
}

QList<SimBrowserScripting::Switch> SimBrowserScripting::switches() const
{
    QMutexLocker locker(&mutex);
    return switched;
}

QList<SimBrowserScripting::Query> SimBrowserScripting::queries() const
{
    QMutexLocker locker(&mutex);
    return made;
}

} // namespace quorvel::sim
