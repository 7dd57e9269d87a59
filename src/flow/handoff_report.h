#pragma once

#include "model/agents/agent_target.h"
#include "model/payloads/delivery_outcome.h"
#include "model/payloads/payload.h"
#include "platform/workspace.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace quorvel {

// A follow-up of a send as its history entry records it.
struct FollowUpEntry {
    Payload payload;
    std::optional<QString> target; // the application it went into; none when it did not go in
    QString outcome; // the history's outcome word
};

// How a send ended, as the outcome panel, the history and the usage notes take it.
struct HandoffReport {
    std::optional<QString> name; // the receiving application's name
    DeliveryOutcome outcome;
    Payload payload;
    std::optional<RunningApplication> source; // in front when the capture started
    bool leftOnClipboard = false; // an item that did not go in waits on the clipboard
    bool mainPaste = true; // the report is of the main item, not of its follow-ups
    std::optional<AgentTarget> addApp; // the outside application to offer adding
    std::optional<AgentTarget> target;
    int unsentFollowUps = 0; // follow-ups that did not go in; the history holds them
    // Recorded after the main item, in the order they were sent; Undo marks those that went in.
    QList<FollowUpEntry> followUps = {};
};

} // namespace quorvel
