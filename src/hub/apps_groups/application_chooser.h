#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace quorvel {

class AgentRegistry;
class AgentTargets;
class Preferences;
class Workspace;

// Asks the user to pick an installed application without blocking the window, and hands
// its bundle identifier to `done`; none when the chooser was cancelled or the file picked
// is no application the desktop can name.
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

// A file chooser over the desktop's application entries, starting in the first folder
// that holds them.
ApplicationChooser desktopApplicationChooser(const Workspace& workspace);

// The bundle identifier of the installed application at `path`, as the workspace names it.
std::optional<QString> bundleIdentifierAt(const Workspace& workspace, const QString& path);

} // namespace quorvel
