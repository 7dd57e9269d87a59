#pragma once

#include "delivery/save_folder.h"

#include <memory>

class QWidget;

namespace quorvel {

class AgentRegistry;
class AgentTargets;
class DropdownList;
class ShortcutRecorder;
class HotkeyCenter;
class HubWindow;
class Platform;
class Preferences;

// Makes the Workflows page of the main window with what it edits through: the settings,
// the hotkeys, the apps a workflow can go to and the save folder, and the main window's
// popup lists and the shortcut recorder.
class WorkflowsPageMaker {
public:
    struct Services {
        Platform& platform;
        Preferences& preferences;
        HotkeyCenter& hotkeys;
        const AgentRegistry& registry;
        AgentTargets& targets;
        SaveFolder* folder; // the send flow's; none: the maker keeps its own
        const HubWindow& hub;
        DropdownList& lists; // the main window's popup lists
        ShortcutRecorder& recorder; // the application's one recorder
    };

    explicit WorkflowsPageMaker(Services services);

    QWidget* makePage();

private:
    Services services;
    std::unique_ptr<SaveFolder> ownFolder;
    bool canRecord;
};

} // namespace quorvel
