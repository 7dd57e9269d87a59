#pragma once

namespace quorvel {

class Defaults;

// Whether to ask for feedback after this successful paste: counts it under
// "feedback.pastes" and answers true exactly once, at the 25th.
bool feedbackShouldAsk(Defaults& defaults);

} // namespace quorvel
