#pragma once

#include <functional>

namespace quorvel {

class HotkeyCenter;
class KeyboardLayout;
class OnboardingModel;
class Permissions;
class Preferences;
class Scheduler;

// What a step of the setup works with; all of it outlives the step.
struct SetupContext {
    OnboardingModel& model;
    Preferences& preferences;
    HotkeyCenter& hotkeys;
    const KeyboardLayout& keyboardLayout;
    const Permissions& permissions;
    Scheduler& scheduler;
    bool reduceMotion = false; // the desktop's setting when the step was made
    std::function<void()> finish; // ends the setup
};

} // namespace quorvel
