#include "hub/taskbar_presence.h"

namespace quorvel {

TaskbarPresence taskbarPresence(const TaskbarInputs& inputs)
{
    bool windowNeedsEntry = inputs.setupVisible || inputs.feedbackVisible;
    if (inputs.opening == true)
        windowNeedsEntry = true;
    // A closing main window is still on screen while it closes; it does not count.
    else if (!inputs.opening.has_value() && inputs.hubVisible)
        windowNeedsEntry = true;
    const bool listed = windowNeedsEntry || inputs.keepInTaskbar;
    return {listed, listed && !inputs.setupVisible && !inputs.feedbackVisible};
}

} // namespace quorvel
