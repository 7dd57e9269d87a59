#include "hub/apps/ai_apps.h"

#include "model/agents/agent_registry.h"
#include "model/localized_text.h"
#include "model/settings/preferences.h"

namespace quorvel {

AiApps::AiApps(AgentRegistry& registry, AgentTargets& targets, Preferences& preferences, QObject* parent)
    : QObject(parent)
    , registry(registry)
    , targets(targets)
    , preferences(preferences)
{
    for (const auto changedSignal : {&Preferences::customAgentIDsChanged, &Preferences::enabledAgentIDsChanged,
                                     &Preferences::disabledAgentIDsChanged})
        connect(&preferences, changedSignal, this, &AiApps::changed);
}

QList<AgentTarget> AiApps::rows() const
{
    QList<AgentTarget> listed;
    for (const QString& bundleID : registry.agentIDs())
        if (auto target = targets.forBundleID(bundleID))
            listed.append(std::move(*target));
    return listed;
}

bool AiApps::isEnabled(const QString& bundleID) const
{
    return registry.isEnabled(bundleID);
}

void AiApps::setEnabled(const QString& bundleID, bool on)
{
    registry.setEnabled(bundleID, on);
}

bool AiApps::isOwn(const QString& bundleID) const
{
    return preferences.customAgentIDs().contains(bundleID);
}

void AiApps::remove(const QString& bundleID)
{
    QStringList own = preferences.customAgentIDs();
    own.removeAll(bundleID);
    preferences.setCustomAgentIDs(own);
}

AiApps::Addition AiApps::add(const std::optional<QString>& bundleID)
{
    if (!bundleID || bundleID->isEmpty())
        return Addition::ignored;
    // Browsers are never agents: the user switches to one to look at things, so it would
    // replace the agent as the last application used.
    if (targets.isBrowser(*bundleID)) {
        lastError = localizedText(QStringLiteral("Browsers can't be added. You switch to a browser to look at "
                                                 "things, so it would replace your agent as the last app used."));
        Q_EMIT changed();
        return Addition::refusedBrowser;
    }
    lastError.reset();
    if (registry.agentIDs().contains(*bundleID)) {
        Q_EMIT changed();
        return Addition::alreadyAnAgent;
    }
    QStringList own = preferences.customAgentIDs();
    own.append(*bundleID);
    preferences.setCustomAgentIDs(own);
    return Addition::added;
}

void AiApps::lookAgain()
{
    registry.refresh();
    Q_EMIT changed();
}

} // namespace quorvel
