#pragma once

#include "model/agents/app_window.h"
#include "model/agents/web_tab.h"
#include "platform/workspace.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorvel {

// Where one send goes: an application, or one browser tab or one window of it.
struct AgentTarget {
    QString bundleID;
    QString name; // as shown to the user
    bool isTerminal = false; // a terminal gets a file path instead of a picture
    std::optional<WebTab> webTab;
    std::optional<AppWindow> window;

    // The bundle identifier; "web:<bundle>:<window>:<tab>" for a tab, which wins over a
    // window; "win:<bundle>:<x>,<y>,<width>,<height>" for a window, each cut to a whole
    // number toward zero.
    QString id() const;

    // The same destination in every field; windows compare exactly.
    bool operator==(const AgentTarget&) const = default;

    // The terminals, in order.
    static const QStringList& terminalIDs();
    static bool isTerminalID(const QString& bundleID);
};

// Targets as the desktop sees them: made for an installed or running application,
// with its process, icon and windows. One per process; its icon cache lives with it.
class AgentTargets {
public:
    // An application's standard, not minimised windows in the accessibility interface's
    // order; empty without the Accessibility permission. The shell connects delivery's
    // window list; until then no application has windows.
    using WindowLister = std::function<QList<AppWindow>(const RunningApplication&)>;

    explicit AgentTargets(const Workspace& workspace);
    void setWindowLister(WindowLister lister);

    // The target of a running or installed application; an application kept inside a
    // "/Library/Application Support/" folder counts only while it runs.
    std::optional<AgentTarget> forBundleID(const QString& bundleID) const;
    // The name to show for an application: its target's, else the identifier itself.
    QString appName(const QString& bundleID) const;
    // The first process of the target's application that has not ended.
    std::optional<RunningApplication> runningApp(const AgentTarget& target) const;
    // The display name the application at `applicationPath` gives itself.
    std::optional<QString> appDisplayName(const QString& applicationPath) const;
    // Whether the application is a web browser, by the desktop entry it runs from or is
    // installed with (`isWebBrowser`).
    bool isBrowser(const QString& bundleID) const;

    // Read from disk once per application; an application not installed is asked for
    // again next time.
    std::optional<QIcon> icon(const AgentTarget& target);
    // The icon at 16 × 16 points.
    std::optional<QPixmap> smallIcon(const AgentTarget& target);

    // One copy of the target per window of its running application, at most `limit`;
    // none for a tab or for an application with fewer than two windows.
    QList<AgentTarget> windowTargets(const AgentTarget& target, int limit) const;
    // The same over windows read already.
    static QList<AgentTarget> perWindowTargets(const AgentTarget& target, const QList<AppWindow>& windows, int limit);

private:
    const Workspace& workspace;
    WindowLister listWindows;
    QHash<QString, QIcon> iconCache;
};

} // namespace quorvel
