#include "flow/usual_target.h"

#include "platform/defaults.h"

namespace quorvel {

std::optional<RunningApplication> frontmostOtherApp(const Workspace& workspace)
{
    auto front = workspace.frontmostApplication();
    if (!front || front->processIdentifier == workspace.currentApplication().processIdentifier)
        return std::nullopt;
    return front;
}

std::optional<TargetPair> usualTargetPair(const std::optional<RunningApplication>& source, const AgentTarget& chosen,
                                          const PairSources& sources)
{
    if (!source || source->bundleIdentifier.isEmpty())
        return std::nullopt;
    const auto& sourceID = source->bundleIdentifier;
    const auto sourceTarget = sources.targets.forBundleID(sourceID);
    if (!sourceTarget)
        return std::nullopt;

    std::optional<AgentTarget> previous;
    if (const auto previousID = sources.defaults.text(QStringLiteral("previousAgentID")))
        if (auto target = sources.targets.forBundleID(*previousID); target && sources.targets.runningApp(*target))
            previous = std::move(target);

    // Only a capture made inside an agent has a pair.
    if (!sources.trackedAgentIDs.contains(sourceID))
        return std::nullopt;
    if (chosen.webTab || chosen.bundleID != sourceID)
        return TargetPair{*sourceTarget, chosen};
    if (previous && previous->bundleID != sourceID)
        return TargetPair{*sourceTarget, *previous};
    return std::nullopt;
}

} // namespace quorvel
