#include "flow/usual_target.h"

#include "delivery/window_listing.h"
#include "model/agents/agent_registry.h"
#include "model/localized_text.h"
#include "platform/defaults.h"

#include <algorithm>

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

namespace {

constexpr int labelledWindows = 6;

QString windowLabel(const AgentTarget& target, const AppWindow& window)
{
    return localizedFormat(QStringLiteral("%@ · %@"), {target.name, displayTitle(window.title, target.name)});
}

std::optional<QString> usualTargetLabel(const std::optional<RunningApplication>& source, const LabelSources& sources)
{
    if (sources.clipboardOnly || sources.askWhereToSend)
        return std::nullopt;
    const auto target = sources.registry.targetForFrontApp(source);
    if (!target)
        return std::nullopt;
    const auto application = sources.targets.runningApp(*target);
    if (!application)
        return std::nullopt;
    // The user will be asked where the capture goes.
    if (sources.askInOtherAgent &&
        usualTargetPair(source, *target, {sources.targets, sources.registry.trackedIDs(), sources.defaults}))
        return std::nullopt;
    const QList<AgentTarget> windows = sources.targets.windowTargets(*target, labelledWindows);
    if (windows.isEmpty())
        return std::nullopt;
    const auto focused = focusedWindow(sources.accessibility, *application);
    auto picked = windows.begin();
    if (focused)
        if (const auto same = std::find_if(windows.begin(), windows.end(),
                                           [&](const AgentTarget& each) { return each.window->isSame(*focused); });
            same != windows.end())
            picked = same;
    return windowLabel(*picked, *picked->window);
}

} // namespace

std::optional<QString> targetLabel(const SendChoice& choice, const std::optional<RunningApplication>& source,
                                   const LabelSources& sources)
{
    if (const auto* agent = std::get_if<SendChoice::Agent>(&choice.value)) {
        if (!agent->target.window)
            return std::nullopt;
        return windowLabel(agent->target, *agent->target.window);
    }
    if (choice.is<SendChoice::Usual>())
        return usualTargetLabel(source, sources);
    return std::nullopt;
}

} // namespace quorvel
