#pragma once

#include "platform/accessibility.h"
#include "platform/browser_scripting.h"

#include <QList>

namespace quorvel {

// Browser tabs read and switched through the accessibility interface, for desktops whose
// browsers take no scripts: a browser window shows its tabs as a tab group of tab buttons,
// each naming its page, and each page gives its address. Nothing needs the user's leave
// beyond the accessibility trust. Safe to call from any thread.
class AccessibleBrowserTabs final : public BrowserScripting {
public:
    // Reads the tabs of every web browser outside the scripted families.
    explicit AccessibleBrowserTabs(Accessibility& accessibility);

    BrowserReader::Result frontTab(const QString& bundleIdentifier, qint32 processIdentifier,
                                   BrowserFamily family) override;
    bool canAutomate(const QString& bundleIdentifier) override;
    std::optional<QString> tabList(const QString& bundleIdentifier, qint32 processIdentifier,
                                   BrowserFamily family) override;
    bool switchTab(const QString& bundleIdentifier, qint32 processIdentifier, BrowserFamily family, int window,
                   int tab) override;
    bool readsTabsOf(const RunningApplication& application) override;

private:
    // A tab's page is read only where it is needed: finding it searches the page.
    struct Tab {
        AXElement button;
        QString title;
        bool selected = false;
    };
    // The browser's windows with the front one first, private windows left out.
    QList<AXElement> windowsOf(qint32 processIdentifier);
    QList<Tab> tabsOf(const AXElement& window);
    // The title and address of the page the tab shows; none when it cannot be read.
    BrowserReader::Result pageOf(const AXElement& window, const Tab& tab);

    Accessibility& accessibility;
};

} // namespace quorvel
