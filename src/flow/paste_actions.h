#pragma once

#include "flow/outcome_connections.h"
#include "flow/route_steps.h"
#include "model/agents/agent_target.h"
#include "model/payloads/payload.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace quorvel {

class AgentRegistry;
class Flow;
class Handoff;
class History;
class Platform;
class Preferences;

// What the buttons of a paste's result panel do: take the paste back, try a failed send
// again through the preview, and add an outside application to the apps list or decline
// that. Each runs on the main thread and replaces the flow's result panel.
class PasteActions {
public:
    struct Services {
        Flow& flow;
        Platform& platform;
        Preferences& preferences;
        AgentRegistry& registry;
        Handoff& handoff;
        History& history;
    };

    static constexpr double takenBackLifetime = 2.5;
    static constexpr double addedLifetime = 4.0;

    explicit PasteActions(Services services)
        : services(services)
    {
    }

    // Fills the result panel's operations that this class owns.
    void connectTo(OutcomeConnections& connections);

    // Presses Ctrl+Z once per paste of the last send, 80 ms apart, only while the pasted
    // application is in front with the same field focused; `entries` are that send's
    // history entries, marked "Undone" once it is taken back.
    void undoPaste(const std::optional<QString>& name, const QList<QUuid>& entries);
    // The failed payload again, in the preview, headed where its source routes it; it goes
    // alone, without what an earlier capture left waiting.
    void tryAgain(const Payload& payload, const RouteSteps::Source& source);
    void addToApps(const AgentTarget& target);
    void declineAddApp(const AgentTarget& target);

private:
    bool canTakeBack() const;
    void showUndoOutcome(bool takenBack, const QString& name, const QList<QUuid>& entries);

    Services services;
};

} // namespace quorvel
