#include "flow/flow.h"
#include "flow/usual_target.h"
#include "model/agents/agent_registry.h"
#include "platform/platform.h"

namespace quorvel {

void Flow::sendAgain(const Payload& payload)
{
    // A send from the history goes alone: follow-ups that an earlier capture left waiting
    // belong to that capture.
    send.pendingFollowUps.clear();
    const std::optional<RunningApplication> source = frontmostOtherApp(services.platform.workspace());
    const std::optional<AgentTarget> target = services.registry.usualTarget();
    if (!target) {
        if (steps.showQuickPicker)
            steps.showQuickPicker(payload, source, nullptr);
        else
            qWarning("No step is connected for showQuickPicker; the send is dropped");
        return;
    }
    if (steps.showPreview)
        steps.showPreview(payload, PreviewOpening::headedFor(*target), source);
    else
        qWarning("No step is connected for showPreview; the send is dropped");
}

} // namespace quorvel
