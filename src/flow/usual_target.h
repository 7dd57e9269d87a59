#pragma once

#include "model/agents/agent_target.h"
#include "model/send_choice.h"
#include "platform/workspace.h"

#include <QSet>
#include <QString>

#include <optional>

namespace quorvel {

class Accessibility;
class AgentRegistry;
class Defaults;

// The two destinations a user in an agent application can be asked between: the agent
// they are in and the other one.
struct TargetPair {
    AgentTarget from;
    AgentTarget to;
    bool operator==(const TargetPair&) const = default;
};

// The application the user works in: the front one, unless it is this application.
std::optional<RunningApplication> frontmostOtherApp(const Workspace& workspace);

// What deciding the pair reads.
struct PairSources {
    const AgentTargets& targets;
    const QSet<QString>& trackedAgentIDs;
    const Defaults& defaults; // "previousAgentID": the agent used before the last one
};

// For a capture started inside a tracked agent: that agent and the chosen target, or,
// when the chosen target is that very agent, the previously used running agent. None
// for a capture started anywhere else.
std::optional<TargetPair> usualTargetPair(const std::optional<RunningApplication>& source, const AgentTarget& chosen,
                                          const PairSources& sources);

// What labelling a destination reads. The settings are taken on the main thread when the
// label is asked for; the rest is read where the label is made, off the main thread.
struct LabelSources {
    const AgentRegistry& registry;
    const AgentTargets& targets;
    Accessibility& accessibility;
    const Defaults& defaults;
    bool clipboardOnly = false;
    bool askWhereToSend = false;
    bool askInOtherAgent = false;
};

// The short label of where an area capture will land, an agent and one of its windows
// ("Claude · Project notes"): only when the destination names one window, or when the
// usual agent has several windows and nothing will ask where the capture goes.
std::optional<QString> targetLabel(const SendChoice& choice, const std::optional<RunningApplication>& source,
                                   const LabelSources& sources);

} // namespace quorvel
