#pragma once

#include "hub/apps_groups/application_chooser.h"
#include "model/agents/agent_target.h"

#include <QObject>

namespace quorvel {

class AgentRegistry;
class Preferences;
class Workspace;

// The Rules card's state: the rules themselves live in the settings; "From" and "To" of
// the rule being added live here while the page shows the card. One rule per "From".
class RoutesEditor final : public QObject {
    Q_OBJECT
public:
    using Services = ApplicationChoiceServices;

    // The "From" value of the "Other…" entry while the chooser is open.
    static const QString otherEntry;

    explicit RoutesEditor(Services services, QObject* parent = nullptr);

    const QString& from() const { return fromID; }
    const QString& to() const { return toID; }

    // Running ordinary applications that no rule starts from yet, one per application,
    // with the chosen "From" kept when it is not running; by name.
    QList<AgentTarget> candidateApps() const;
    // Where a rule can send to: every destination but the "From" application.
    QList<AgentTarget> targetApps() const;
    bool canAdd() const;

    // "Other…" opens the chooser; the same application is never on both sides.
    void setFrom(const QString& value);
    void setTo(const QString& value);
    void otherAppChosen(const std::optional<QString>& bundleID);
    // Replaces the rule of the same "From", appends the new one and starts afresh.
    void addRule();
    void removeRule(const QString& from);

Q_SIGNALS:
    void changed();

private:
    QString ownID() const;

    Services services;
    QString fromID;
    QString toID;
};

} // namespace quorvel
