#pragma once

#include "delivery/attachment_watch.h"
#include "delivery/handoff.h"
#include "flow/outcome_connections.h"
#include "model/agents/agent_target.h"
#include "model/payloads/payload.h"

#include <QImage>
#include <QString>
#include <functional>
#include <optional>

namespace quorvel {

class AgentRegistry;
class AgentTargets;
class Flow;
class History;
class Platform;
class UsageNotes;

// What the result panel says about a move.
struct MoveReport {
    QString title;
    QString message;
    bool problem = false;
    std::optional<double> lifetime;
    bool operator==(const MoveReport&) const = default;
};
// Once the moved payload's delivery ended: none when it went in and a picture is still to
// be taken out of the first agent (`fromName`) before anything shows.
std::optional<MoveReport> moveReport(const DeliveryOutcome& outcome, bool takesOut, const QString& name,
                                     const QString& fromName);
// Once the picture was, or could not be, taken out of the first agent.
MoveReport takeOutReport(bool removed, const QString& name, const QString& fromName);

// "Move to" of a paste's result panel: the payload goes to another agent, and a picture
// that the first agent took as an attachment is taken out of it again when that
// attachment can be told apart. Main thread.
class PictureMove {
public:
    struct Services {
        Flow& flow;
        Platform& platform;
        AgentRegistry& registry;
        AgentTargets& targets;
        Handoff& handoff;
        History& history;
        UsageNotes& usage;
        std::function<void(const QString& sound)> play; // while sounds are on
    };

    explicit PictureMove(Services services);

    void connectTo(OutcomeConnections& connections);

    // `first` is where the payload was pasted; `picture` the pasted picture recorded then,
    // when it went into that application.
    void moveToAgent(const Payload& payload, const AgentTarget& first,
                     const std::optional<Handoff::PastedPicture>& picture, const AgentTarget& agent);

private:
    struct Move {
        Payload payload;
        AgentTarget agent;
        std::optional<Handoff::PastedPicture> picture;
        QString fromName;
        QImage thumbnail;
    };
    void delivered(const Move& move, const DeliveryOutcome& outcome);
    void noteMoved(const Move& move, bool removed);
    void show(const Move& move, const MoveReport& report);

    Services services;
    AttachmentWatch attachments;
};

} // namespace quorvel
