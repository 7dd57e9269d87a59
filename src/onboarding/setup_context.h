#pragma once

#include "platform/accessibility_bus_problem.h"

#include <QtGlobal>

#include <functional>
#include <optional>

class QString;

class QWidget;

namespace quorvel {

class AgentRegistry;
class AgentTargets;
class DropdownList;
class HotkeyCenter;
class KeyboardLayout;
class OnboardingModel;
class Payload;
class Permissions;
class Preferences;
class Scheduler;
class Screens;
class ShortcutRecorder;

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
    AgentRegistry* agents = nullptr; // the agent step needs both
    AgentTargets* agentTargets = nullptr;
    // A live copy of the quick picker for a payload, whose choices do nothing; shown by the
    // agent step while every send asks where it goes. The picker lives above the setup.
    std::function<QWidget*(const Payload& payload)> pickerPreview;
    DropdownList* dropdowns = nullptr; // the look step's sound list opens in it
    Screens* screens = nullptr;
    Permissions* permissionRequests = nullptr; // Allow asks through it
    // What the practice step watches and hooks in the send flow, connected by the shell.
    struct Practice {
        std::function<bool()> sendListOpen;
        std::function<bool()> selectorOpen;
        std::function<quint64()> heldModifiers; // keyFlag bits of Shift, Ctrl, Alt and Super
        // Captures go to `handler` instead of being delivered while it is set; an empty one clears it.
        std::function<void(std::function<void(const Payload&)> handler)> setHandler;
    } practice{};
    // Records the Send list's shortcut again when the desktop refused it.
    ShortcutRecorder* recorder = nullptr;
    // What keeps the accessibility bus away while Accessibility is missing; unset where
    // Allow can grant it.
    std::function<AccessibilityBusProblem()> accessibilityProblem{};
    // Lets the user pick an installed application; the answer is its bundle identifier, or
    // none when the user cancels. Unset: the agent step offers no picking.
    std::function<void(std::function<void(std::optional<QString> bundleID)> done)> chooseApplication{};
};

} // namespace quorvel
