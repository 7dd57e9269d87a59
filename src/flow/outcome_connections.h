#pragma once

#include "delivery/handoff.h"
#include "flow/route_steps.h"
#include "model/agents/agent_target.h"
#include "model/payloads/payload.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

namespace quorvel {

// What the outcome of a send reaches beyond the flow's own services: the desktop's sounds,
// the record of covered details and the timing trace, and the operations behind the
// buttons of a pasted or failed send. The application shell connects them; a button whose
// operation is not connected says so in the log.
struct OutcomeConnections {
    // How many private details were covered in the picture with exactly these bytes; 0
    // when it is not the picture covered last.
    std::function<int(const QByteArray& png)> coveredDetails;
    // Marks the moment the outcome is shown in the timing trace.
    std::function<void()> markToast;

    // "Tell us".
    std::function<void()> openFeedback;
    // "Undo": takes the last paste back; `entries` are the history entries of that send.
    std::function<void(const Payload&, const std::optional<QString>& name, const QList<QUuid>& entries)> undoPaste;
    // "Try again" and "Choose app": the preview again, for the user to send from.
    std::function<void(const Payload&, const RouteSteps::Source&)> tryAgain;
    // "Add %@" and "No thanks" of the offer to add an outside application.
    std::function<void(const AgentTarget&)> addToApps;
    std::function<void(const AgentTarget&)> declineAddApp;
    // An entry of "Move to": the payload pasted into `first` goes to `agent` instead;
    // `picture` is the picture pasted into `first`, to be taken out of it again.
    std::function<void(const Payload&, const AgentTarget& first, const std::optional<Handoff::PastedPicture>& picture,
                       const AgentTarget& agent)>
        moveToAgent;
};

} // namespace quorvel
