#include "platform/accessible_browser_tabs.h"

#include "platform/web_browsers.h"

#include <QElapsedTimer>
#include <QThread>
#include <chrono>

namespace quorvel {

namespace {

using namespace std::chrono_literals;

// A browser answers each question at most this late; a whole listing stays short.
constexpr auto messagingTimeout = 300ms;
// The tab strip sits among the window's controls; pages are never searched for it.
constexpr int mostSearched = 1500;
constexpr int mostSearchedForPage = 60;
// How long a pressed tab may take to become the selected one, and how often it is asked.
constexpr std::chrono::milliseconds switchTimeout = 1000ms;
constexpr std::chrono::milliseconds switchLook = 20ms;

// Private windows say so in their titles; their tabs are never listed.
bool isPrivateWindow(const QString& title)
{
    return title.endsWith(QLatin1String("Private Browsing")) || title.contains(QLatin1String("(Incognito)"));
}

std::optional<QString> text(Accessibility& accessibility, const AXElement& element, const QString& name)
{
    const auto value = accessibility.attribute(element, name);
    const auto* typed = value ? std::get_if<QString>(&*value) : nullptr;
    return typed ? std::optional<QString>(*typed) : std::nullopt;
}

QList<AXElement> elements(Accessibility& accessibility, const AXElement& element, const QString& name)
{
    const auto value = accessibility.attribute(element, name);
    const auto* typed = value ? std::get_if<QList<AXElement>>(&*value) : nullptr;
    return typed ? *typed : QList<AXElement>();
}

std::optional<AXElement> element(Accessibility& accessibility, const AXElement& from, const QString& name)
{
    const auto value = accessibility.attribute(from, name);
    const auto* typed = value ? std::get_if<AXElement>(&*value) : nullptr;
    return typed ? std::optional<AXElement>(*typed) : std::nullopt;
}

// Where a tab strip never is: pages (large) and menus (many, mostly closed).
const QStringList skipped = {QStringLiteral("AXWebArea"), QStringLiteral("AXMenu"), QStringLiteral("AXMenuBar")};

// The first element of `role` below `start`, depth first in the order given, at most
// `limit` elements looked at; pages and menus are not entered.
std::optional<AXElement> firstOfRole(Accessibility& accessibility, const AXElement& start, const QString& role,
                                     int limit)
{
    QList<AXElement> stack{start};
    for (int visited = 0; !stack.isEmpty() && visited < limit; ++visited) {
        const AXElement current = stack.takeLast();
        const auto currentRole = text(accessibility, current, QStringLiteral("AXRole"));
        if (currentRole == role)
            return current;
        if (skipped.contains(currentRole.value_or(QString())))
            continue;
        const QList<AXElement> children = elements(accessibility, current, QStringLiteral("AXChildren"));
        for (auto child = children.crbegin(); child != children.crend(); ++child)
            stack.append(*child);
    }
    return std::nullopt;
}

} // namespace

AccessibleBrowserTabs::AccessibleBrowserTabs(Accessibility& accessibility)
    : accessibility(accessibility)
{
}

bool AccessibleBrowserTabs::readsTabsOf(const RunningApplication& application)
{
    return isWebBrowser(application) && !scriptedBrowserFamily(application.bundleIdentifier);
}

bool AccessibleBrowserTabs::canAutomate(const QString& bundleIdentifier)
{
    return !bundleIdentifier.isEmpty() && accessibility.isProcessTrusted();
}

QList<AXElement> AccessibleBrowserTabs::windowsOf(qint32 processIdentifier)
{
    const AXElement application = accessibility.applicationElement(processIdentifier);
    Accessibility::setMessagingTimeout(application, messagingTimeout);
    QList<AXElement> windows = elements(accessibility, application, QStringLiteral("AXWindows"));
    if (const auto front = element(accessibility, application, QStringLiteral("AXFocusedWindow"))) {
        windows.removeAll(*front);
        windows.prepend(*front);
    }
    QList<AXElement> open;
    for (const AXElement& window : windows) {
        Accessibility::setMessagingTimeout(window, messagingTimeout);
        if (!isPrivateWindow(text(accessibility, window, QStringLiteral("AXTitle")).value_or(QString())))
            open.append(window);
    }
    return open;
}

BrowserReader::Result AccessibleBrowserTabs::pageOf(const AXElement& window, const Tab& tab)
{
    const QList<AXElement> linked = elements(accessibility, tab.button, QStringLiteral("AXLinkedUIElements"));
    for (const AXElement& shown : linked) {
        const auto page = firstOfRole(accessibility, shown, QStringLiteral("AXWebArea"), mostSearchedForPage);
        if (const auto address = page ? text(accessibility, *page, QStringLiteral("AXURL")) : std::nullopt)
            return BrowserReader::Result::page(tab.title, *address);
    }
    // Chromium names no page for its tabs and shows only the selected tab's page. Its tab
    // names carry more than the title (" - Memory usage - 22.8 MB"), so the page names it.
    if (!linked.isEmpty() || !tab.selected)
        return BrowserReader::Result::none();
    const auto page = firstOfRole(accessibility, window, QStringLiteral("AXWebArea"), mostSearched);
    const auto address = page ? text(accessibility, *page, QStringLiteral("AXURL")) : std::nullopt;
    if (!address)
        return BrowserReader::Result::none();
    const QString title = text(accessibility, *page, QStringLiteral("AXTitle")).value_or(QString());
    return BrowserReader::Result::page(title.isEmpty() ? tab.title : title, *address);
}

QList<AccessibleBrowserTabs::Tab> AccessibleBrowserTabs::tabsOf(const AXElement& window)
{
    QList<Tab> tabs;
    const auto group = firstOfRole(accessibility, window, QStringLiteral("AXTabGroup"), mostSearched);
    if (!group)
        return tabs;
    for (const AXElement& child : elements(accessibility, *group, QStringLiteral("AXChildren"))) {
        if (text(accessibility, child, QStringLiteral("AXRole")) != QLatin1String("AXRadioButton"))
            continue;
        const auto selected = accessibility.attribute(child, QStringLiteral("AXSelected"));
        tabs.append({child, text(accessibility, child, QStringLiteral("AXTitle")).value_or(QString()),
                     selected == AXValue(true)});
    }
    return tabs;
}

BrowserReader::Result AccessibleBrowserTabs::frontTab(const QString&, qint32 processIdentifier, BrowserFamily)
{
    const QList<AXElement> windows = windowsOf(processIdentifier);
    if (windows.isEmpty())
        return BrowserReader::Result::none();
    for (const Tab& tab : tabsOf(windows.first()))
        if (tab.selected)
            return pageOf(windows.first(), tab);
    return BrowserReader::Result::none();
}

std::optional<QString> AccessibleBrowserTabs::tabList(const QString&, qint32 processIdentifier, BrowserFamily)
{
    if (!accessibility.isProcessTrusted())
        return std::nullopt;
    QString lines;
    const QList<AXElement> windows = windowsOf(processIdentifier);
    for (qsizetype window = 0; window < windows.size(); ++window) {
        const QList<Tab> tabs = tabsOf(windows[window]);
        for (qsizetype index = 0; index < tabs.size(); ++index) {
            const BrowserReader::Result page = pageOf(windows[window], tabs[index]);
            lines += QStringLiteral("%1\t%2\t%3\t%4\n")
                         .arg(window + 1)
                         .arg(index + 1)
                         .arg(page.url(),
                              page.kind() == BrowserReader::Result::Kind::page ? page.title() : tabs[index].title);
        }
    }
    return lines;
}

bool AccessibleBrowserTabs::switchTab(const QString&, qint32 processIdentifier, BrowserFamily, int window, int tab)
{
    const QList<AXElement> windows = windowsOf(processIdentifier);
    if (window < 1 || window > windows.size())
        return false;
    const QList<Tab> tabs = tabsOf(windows[window - 1]);
    if (tab < 1 || tab > tabs.size() || !accessibility.performAction(tabs[tab - 1].button, QStringLiteral("AXPress")))
        return false;
    // The browser switches after it has answered the press: the switch has happened once the
    // tab says it is the selected one.
    QElapsedTimer waited;
    waited.start();
    while (accessibility.attribute(tabs[tab - 1].button, QStringLiteral("AXSelected")) != AXValue(true)) {
        if (waited.elapsed() >= switchTimeout.count())
            return false;
        QThread::msleep(switchLook.count());
    }
    // The window comes to the front of the browser's; bringing the browser forward is the
    // caller's business.
    if (window > 1)
        accessibility.performAction(windows[window - 1], QStringLiteral("AXRaise"));
    return true;
}

} // namespace quorvel
