#pragma once

#include <optional>

namespace quorvel {

// What decides whether the application is listed in the task bar.
struct TaskbarInputs {
    // True when a window of the application is about to show, false when the main window
    // itself is closing, none when another window closed or a setting changed.
    std::optional<bool> opening;
    bool hubVisible = false;
    bool setupVisible = false;
    bool feedbackVisible = false;
    bool keepInTaskbar = false; // the user's "stay in the task bar" choice
};

struct TaskbarPresence {
    bool listed = false; // the application has an entry in the task bar
    // No other window gives the application its entry, so a closed main window stays
    // listed, minimised, and a click on the entry brings it back.
    bool mainWindowHoldsEntry = false;

    bool operator==(const TaskbarPresence&) const = default;
};

// Linux lists every open window in the task bar by itself; the rule decides only whether
// the application keeps an entry when none of its windows is open.
TaskbarPresence taskbarPresence(const TaskbarInputs& inputs);

} // namespace quorvel
