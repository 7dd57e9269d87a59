#pragma once

#include "platform/browser_scripting.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <optional>

namespace quorvel::sim {

// The simulated browsers' scripting. A browser answers only once the test has scripted
// it; until the user allows automation it refuses every script.
class SimBrowserScripting final : public BrowserScripting {
public:
    struct Query {
        QString bundleIdentifier;
        BrowserFamily family;
        bool operator==(const Query&) const = default;
    };

    BrowserReader::Result frontTab(const QString& bundleIdentifier, qint32 processIdentifier,
                                   BrowserFamily family) override;
    bool canAutomate(const QString& bundleIdentifier) override;
    std::optional<QString> tabList(const QString& bundleIdentifier, qint32 processIdentifier,
                                   BrowserFamily family) override;
    bool switchTab(const QString& bundleIdentifier, qint32 processIdentifier, BrowserFamily family, int window,
                   int tab) override;
    bool readsTabsOf(const RunningApplication& application) override;

    // Scripting. The page in the front tab of the browser's front window.
    void setFrontTab(const QString& bundleIdentifier, const QString& title, const QString& url);
    // The browser runs without a window, so its front-tab query answers nothing.
    void closeWindows(const QString& bundleIdentifier);
    void setAutomationAllowed(const QString& bundleIdentifier, bool allowed);
    // Every script sent to the browser fails, as when it hangs or quits meanwhile.
    void setScriptsFail(const QString& bundleIdentifier, bool fail);
    // Every front-tab query made, in order: each one could have asked the user.
    QList<Query> queries() const;
    // The browser's answer to a tab listing, lines as the listing gives them. Switching to
    // one of its tabs makes that tab's page the front page.
    void setTabLines(const QString& bundleIdentifier, const QString& lines);
    // A browser that takes no scripts but whose tabs are read without them.
    void setReadWithoutScripts(const QString& bundleIdentifier);
    struct Switch {
        QString bundleIdentifier;
        int window = 0;
        int tab = 0;
        bool operator==(const Switch&) const = default;
    };
    QList<Switch> switches() const;

private:
    struct Browser {
        std::optional<BrowserReader::Result> frontPage;
        bool automationAllowed = false;
        bool scriptsFail = false;
        std::optional<QString> tabLines;
        bool readWithoutScripts = false;
    };

    mutable QMutex mutex;
    QHash<QString, Browser> browsers;
    QList<Query> made;
    QList<Switch> switched;
};

} // namespace quorvel::sim
