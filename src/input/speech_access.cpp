#include "input/speech_access.h"

#include "platform/main_queue.h"
#include "platform/permissions.h"

namespace quorvel {

namespace {

bool ask(Permissions& permissions, Permissions::Pane pane)
{
    if (permissions.status(pane) == Permissions::Status::notDetermined)
        permissions.request(pane);
    return permissions.isGranted(pane);
}

std::optional<SpeechProblem> speechAccessProblem(Permissions& permissions)
{
    if (permissions.hasSpeechPermission() && !ask(permissions, Permissions::Pane::speech))
        return SpeechProblem::speechNotAllowed();
    if (!ask(permissions, Permissions::Pane::microphone))
        return SpeechProblem::microphoneNotAllowed();
    return std::nullopt;
}

} // namespace

void requestSpeechAccess(Permissions& permissions, std::function<void(std::optional<SpeechProblem>)> completion)
{
    performOnMainRunLoop(
        [problem = speechAccessProblem(permissions), completion = std::move(completion)] { completion(problem); });
}

} // namespace quorvel
