#pragma once

#include "hub/apps_groups/application_chooser.h"
#include "model/agents/agent_target.h"

#include <QObject>

#include <optional>

namespace quorvel {

class AgentRegistry;
class Preferences;
class Workspace;

// The "Other apps" card's state: the applications that are no agents but are offered as
// destinations, the installed ones it suggests, and the refusal of a chosen application.
class OtherAppsEditor final : public QObject {
    Q_OBJECT
public:
    using Services = ApplicationChoiceServices;

    // Desktop-entry ids of common chat, mail, notes and editor applications, in the order
    // they are suggested.
    static const QStringList& suggestedAppIDs();

    explicit OtherAppsEditor(Services services, QObject* parent = nullptr);

    // The added applications that are still there, in the order added.
    QList<AgentTarget> addedApps() const;
    // Installed applications of the table that are neither agents nor added yet.
    QList<AgentTarget> suggestions() const;
    const std::optional<QString>& error() const { return errorText; }
    QString note() const; // English; the card translates it

    void addSuggestion(const AgentTarget& target);
    void remove(const QString& bundleID);
    // Opens the chooser; its answer goes to `otherAppChosen`.
    void chooseApp();
    void otherAppChosen(const std::optional<QString>& bundleID);

Q_SIGNALS:
    void changed();

private:
    void append(const QString& bundleID);

    Services services;
    std::optional<QString> errorText;
};

} // namespace quorvel
