#pragma once

#include "model/agents/agent_target.h"
#include "model/settings/capture_choices.h"
#include "platform/workspace.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <optional>

namespace quorvel {

class Defaults;
class Preferences;

// The applications that can receive a send: the built-in agents, agents found installed
// under known names, the user's own agents, the terminals when the user wants them, and
// the user's other applications. It follows which of them the user last brought to the
// front and answers where a send goes when none was chosen. The sets are rebuilt
// whenever one of the settings that feed them changes.
class AgentRegistry : public QObject {
    Q_OBJECT
public:
    AgentRegistry(Workspace& workspace, Defaults& store, Preferences& preferences, AgentTargets& targets,
                  QObject* parent = nullptr);

    static const QStringList& builtInAgentIDs();
    // Never offered as other open applications.
    static const QStringList& excludedAppIDs();
    // Lower-case application names that mark an installed application as an agent.
    static const QSet<QString>& knownAgentNames();

    // Fills the sets, notes the front application and begins to follow activations and
    // launches. Called once, at launch.
    void start();
    // Finds the installed agents again and rebuilds the tracked and sendable sets.
    void refresh();
    // The agents installed at the top of the desktop's application folders, in the order found.
    QStringList discoverAgents() const;

    // Agents found installed, in the order found.
    const QStringList& moreAgents() const { return foundAgents; }
    // The agents in force: the applications remembered as the last agent.
    const QSet<QString>& trackedIDs() const { return tracked; }
    // Every destination: the tracked agents and the user's other applications.
    const QSet<QString>& sendableIDs() const { return sendable; }
    // The last application other than this one that came to the front.
    const std::optional<RunningApplication>& lastOtherApp() const { return lastOther; }

    // Every agent the user can switch on or off: built-in, found, then the user's own.
    QStringList agentIDs() const;
    // Found agents are off until switched on; the others are on until switched off.
    bool isEnabled(const QString& bundleID) const;
    void setEnabled(const QString& bundleID, bool on);

    // Where a send goes when no destination was chosen: the pinned target, else the chat
    // tab sent to last while that browser process runs, else (when the usual place is the last
    // application) the last destination application, else the last agent.
    std::optional<AgentTarget> usualTarget() const;
    // The destination of the first route from the application a send starts from, else
    // the usual target.
    std::optional<AgentTarget> targetForFrontApp(const std::optional<RunningApplication>& application) const;
    static std::optional<QString> routeDestination(const QString& bundleID, const QList<Route>& routes);

    // The destinations that are running or installed: agents first, running ones first,
    // then by name.
    QList<AgentTarget> sendableTargets() const;
    // Running ordinary applications that are no destination, one per application, by name.
    QList<AgentTarget> otherOpenApps() const;
    // The icon of the agent, other application or terminal with exactly this name.
    std::optional<QIcon> iconForAppName(const QString& name);

    // Counts one send to an application that is no destination; true when adding it
    // should be suggested now (at the second and the fifth send, unless declined).
    bool noteOutsideSend(const QString& bundleID);
    void declineSuggestion(const QString& bundleID);

    // Remembers a chat tab in a browser that a send went into as the last agent: the
    // browser itself never counts, so its tab stands in for it until an agent
    // application (or, when the usual place is the last application, any destination
    // application) comes to the front.
    void noteChatTab(const AgentTarget& tab);

public Q_SLOTS:
    // Remembers the application as the last other one, the last agent and the last
    // destination application, as far as it is each.
    void noteActiveApp(const quorvel::RunningApplication& application);

Q_SIGNALS:
    // A tracked agent came to the front. Delivery prepares its accessibility interface so
    // that its message box is found quickly at the next paste; the shell connects it.
    void agentActivated(const quorvel::RunningApplication& application);

private Q_SLOTS:
    void noteLaunchedApp(const quorvel::RunningApplication& application);

private:
    std::optional<AgentTarget> target(const std::optional<QString>& bundleID) const;
    // The remembered chat tab, while the browser process it was found in runs.
    std::optional<AgentTarget> lastChatTab() const;

    Workspace& workspace;
    Defaults& store;
    Preferences& preferences;
    AgentTargets& targets;
    QStringList foundAgents;
    QSet<QString> tracked;
    QSet<QString> sendable;
    std::optional<RunningApplication> lastOther;
    QHash<QString, QIcon> iconsByName;
};

} // namespace quorvel
