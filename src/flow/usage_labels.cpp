#include "flow/usage_labels.h"

#include "model/agents/agent_registry.h"
#include "services/usage_app_label.h"

namespace quorvel {

UsageAppLabeller usageLabeller(const AgentRegistry& registry)
{
    return [&registry](const std::optional<QString>& name) {
        const UsageLabelSources sources{[&registry] { return registry.agentIDs(); },
                                        [&registry] {
                                            QList<OfferedApp> offered;
                                            for (const auto& target :
                                                 registry.sendableTargets() + registry.otherOpenApps())
                                                offered.append({target.name, target.bundleID});
                                            return offered;
                                        }};
        return usageAppLabel(name, sources);
    };
}

} // namespace quorvel
