#pragma once

#include "platform/color_scheme.h"

#include <QString>

#include <functional>
#include <optional>

namespace quorvel {

class AgentRegistry;
class AgentTargets;
class Preferences;
class Workspace;

// Asks the user to pick an installed application without blocking the window, and hands
// its bundle identifier to `done`; none when the chooser was cancelled.
using ApplicationChooser = std::function<void(std::function<void(std::optional<QString> bundleID)> done)>;

// What the cards that name other applications work with: the settings they change, the
// agents and targets to tell applications by, the installed ones, and the chooser.
struct ApplicationChoiceServices {
    Preferences& preferences;
    const AgentRegistry& registry;
    AgentTargets& targets;
    const Workspace& workspace;
    ApplicationChooser chooseApplication;
};

// Our own chooser of the installed applications, listed by the names and icons their
// desktop entries give, so the user never meets a raw entry file; in the main window's look.
ApplicationChooser desktopApplicationChooser(const Workspace& workspace, std::function<ColorScheme()> scheme);

} // namespace quorvel
