#pragma once

#include "model/agents/agent_target.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace quorvel {

class AgentRegistry;
class Preferences;

// The "AI apps" list: every agent the registry knows that is running or installed, in
// the registry's order, with the user's on/off choice, and the user's own additions.
class AiApps final : public QObject {
    Q_OBJECT
public:
    enum class Addition { added, refusedBrowser, alreadyAnAgent, ignored };

    AiApps(AgentRegistry& registry, AgentTargets& targets, Preferences& preferences, QObject* parent = nullptr);

    // Worked out afresh on every call: an agent neither running nor installed has no row
    // but keeps its settings.
    QList<AgentTarget> rows() const;
    bool isEnabled(const QString& bundleID) const;
    void setEnabled(const QString& bundleID, bool on);
    // Added by the user, so it can be removed.
    bool isOwn(const QString& bundleID) const;
    // Removes every occurrence from the user's own agents.
    void remove(const QString& bundleID);

    // The application the user chose to add; none when the chooser was cancelled or what
    // was chosen is no readable application.
    Addition add(const std::optional<QString>& bundleID);
    // The message under the list after a refused addition.
    const std::optional<QString>& error() const { return lastError; }

    // Finds installed agents again, for an application installed while the page is open.
    void lookAgain();

Q_SIGNALS:
    void changed();

private:
    AgentRegistry& registry;
    AgentTargets& targets;
    Preferences& preferences;
    std::optional<QString> lastError;
};

} // namespace quorvel
