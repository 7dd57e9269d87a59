#include "input/hold_gate.h"

namespace quorvel {

HoldGate::Step HoldGate::press()
{
    if (state != State::idle)
        return Step::none;
    state = State::waiting;
    return Step::arm;
}

HoldGate::Step HoldGate::interruption()
{
    if (state != State::waiting)
        return Step::none;
    state = State::idle;
    return Step::cancel;
}

HoldGate::Step HoldGate::release(double heldSeconds)
{
    if (tapToToggle) {
        // In toggle mode the state never reaches listening: the flow knows whether
        // dictation runs, and each tap asks it to toggle.
        if (state != State::waiting)
            return Step::none;
        state = State::idle;
        return heldSeconds <= longestTap ? Step::toggle : Step::cancel;
    }
    switch (state) {
    case State::idle:
        return Step::none;
    case State::waiting:
        state = State::idle;
        return Step::cancel;
    case State::listening:
        state = State::idle;
        return Step::stop;
    }
    return Step::none;
}

HoldGate::Step HoldGate::delayElapsed()
{
    if (tapToToggle || state != State::waiting)
        return Step::none;
    state = State::listening;
    return Step::start;
}

HoldGate::Step HoldGate::settle()
{
    if (tapToToggle) {
        if (state != State::waiting)
            return Step::none;
        state = State::idle;
        return Step::cancel;
    }
    return release(0);
}

} // namespace quorvel
