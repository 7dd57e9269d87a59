#include "platform/sim/sim_browser_scripting.h"

#include <QMutexLocker>

namespace quorvel::sim {

BrowserReader::Result SimBrowserScripting::frontTab(const QString& bundleIdentifier, BrowserFamily family)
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

QList<SimBrowserScripting::Query> SimBrowserScripting::queries() const
{
    QMutexLocker locker(&mutex);
    return made;
}

} // namespace quorvel::sim
