#pragma once

namespace quorvel {

// The tap-or-hold decision of the held dictation key. Each transition changes the state
// at once and says what is to be done.
struct HoldGate {
    enum class State { idle, waiting, listening };
    enum class Step {
        none,
        arm, // start the hold delay
        cancel, // drop the hold delay
        start, // start hold dictation
        stop, // end hold dictation
        toggle, // start or end tap dictation
    };

    // The longest hold that still counts as a tap, in seconds.
    static constexpr double longestTap = 0.6;

    bool tapToToggle = false;
    State state = State::idle;

    Step press();
    Step interruption();
    Step release(double heldSeconds);
    Step delayElapsed();
    // The trigger stops.
    Step settle();
};

} // namespace quorvel
