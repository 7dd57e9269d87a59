#pragma once

namespace quorvel {

class Defaults;

// Whether to ask for feedback after this successful paste: counts it under
// "feedback.pastes" and answers true exactly once, at the 25th, noting under
// "feedback.asked" that it asked.
bool feedbackShouldAsk(Defaults& defaults);

} // namespace quorvel
