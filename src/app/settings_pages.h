#pragma once

#include "hub/apps/apps_page.h"
#include "hub/general/appearance_page.h"
#include "hub/general/general_page.h"
#include "hub/voice/voice_page.h"

#include <functional>
#include <memory>

namespace quorvel {

class AgentRegistry;
class AgentTargets;
class DropdownList;
class History;
class Platform;
class Preferences;
class SaveFolder;
enum class SettingsTab;

// Makes the General, Appearance, Apps, Permissions and Voice pages of the main window over
// the application's services, each time one is chosen.
class SettingsPages {
public:
    struct Services {
        Platform& platform;
        Preferences& preferences;
        History& history;
        AgentRegistry& registry;
        AgentTargets& targets;
        SaveFolder* saveFolder; // none: the pages keep one of their own
        std::function<QString()> usageNumber; // empty text: no usage notes are sent
        std::function<ColorScheme()> scheme;
        DropdownList& dropdowns; // the main window's popup lists
    };
    // The cards other parts of the main window make for these pages.
    struct Groups {
        GeneralPage::Groups general;
        AppearancePage::Groups appearance;
        AppsPage::Groups apps;
        VoicePage::Groups voice;
    };

    explicit SettingsPages(Services services);
    ~SettingsPages();

    Groups& groups() { return cards; }
    // None for a page made elsewhere.
    QWidget* make(SettingsTab tab);

private:
    QWidget* general();
    QWidget* apps();
    QWidget* voice();

    Services services;
    Groups cards;
    std::unique_ptr<SaveFolder> ownSaveFolder;
};

} // namespace quorvel
