#include "model/agents/usual_place_name.h"

#include "model/agents/agent_registry.h"
#include "model/localized_text.h"
#include "model/settings/preferences.h"

namespace quorvel {

UsualPlaceFacts currentUsualPlace(const Preferences& preferences, const AgentRegistry& registry,
                                  const AgentTargets& targets)
{
    UsualPlaceFacts facts;
    facts.clipboardOnly = preferences.clipboardOnly();
    facts.askWhereToSend = preferences.askWhereToSend();
    if (const auto pinned = preferences.pinnedTargetID())
        if (const auto target = targets.forBundleID(*pinned))
            facts.pinnedName = target->name;
    facts.usualPlace = preferences.usualPlace();
    if (const auto usual = registry.usualTarget())
        facts.usualTargetName = usual->name;
    return facts;
}

QString usualPlaceName(const UsualPlaceFacts& facts)
{
    if (facts.clipboardOnly)
        return localizedText(QStringLiteral("Clipboard Only"));
    if (facts.askWhereToSend)
        return localizedText(QStringLiteral("Ask Each Time"));
    if (facts.pinnedName)
        return *facts.pinnedName;
    const QString place = localizedText(facts.usualPlace == UsualPlace::lastApp ? QStringLiteral("Last App")
                                                                                : QStringLiteral("Last AI App"));
    if (!facts.usualTargetName)
        return place;
    return localizedFormat(QStringLiteral("%@ (%@)"), {place, *facts.usualTargetName});
}

} // namespace quorvel
