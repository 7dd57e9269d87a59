#pragma once

#include "input/speech_problem.h"

#include <functional>
#include <optional>

namespace quorvel {

class Permissions;

// Asks for what listening needs: speech recognition first where the desktop has such a
// permission, then the microphone. The completion runs once, on a later turn of the main
// thread: none means listening may start. Nothing is remembered between calls.
void requestSpeechAccess(Permissions& permissions, std::function<void(std::optional<SpeechProblem>)> completion);

} // namespace quorvel
