// The cards that other parts of the main window make for the settings pages.

#include "app/application_shell.h"
#include "app/settings_pages.h"
#include "hub/appearance/appearance_fields.h"
#include "hub/appearance/look_preview.h"
#include "hub/apps_groups/application_chooser.h"
#include "hub/apps_groups/other_apps_group.h"
#include "hub/apps_groups/routes_group.h"
#include "hub/apps_groups/usual_place_group.h"
#include "hub/dictation_key/hold_to_dictate_group.h"
#include "hub/hub_window.h"
#include "hub/prompts/prompts_group.h"
#include "input/hold_to_dictate.h"
#include "model/settings/preferences.h"
#include "panels/dropdown/dropdown_list.h"
#include "platform/platform.h"

namespace quorvel {

void ApplicationShell::giveSettingsPagesTheirCards()
{
    // Each card is made anew with its page; the services it is given outlive the main window.
    const auto applications = [this] {
        const Workspace& workspace = ownPlatform->workspace();
        return ApplicationChoiceServices{*ownPreferences, *registry, *targets, workspace,
                                         desktopApplicationChooser(workspace, [this] { return hub->colorScheme(); })};
    };
    SettingsPages::Groups& cards = settingsPages->groups();
    cards.general.prompts = [this]() -> QWidget* {
        return new PromptsGroup(*ownPreferences, *hubDropdowns, ownPlatform->screens(), hub->colorScheme());
    };
    cards.appearance.fields = [this]() -> QWidget* {
        return new AppearanceFields(*ownPreferences, *hubDropdowns, ownPlatform->screens());
    };
    cards.appearance.preview = [this]() -> QWidget* { return new LookPreview(*ownPreferences); };
    cards.apps.usualPlace = [this]() -> QWidget* {
        return new UsualPlaceGroup(*ownPreferences, *registry, *targets, *hubDropdowns, ownPlatform->screens());
    };
    cards.apps.otherApps = [applications]() -> QWidget* { return new OtherAppsGroup(applications()); };
    cards.apps.routes = [this, applications]() -> QWidget* {
        return new RoutesGroup(applications(), *hubDropdowns, ownPlatform->screens());
    };
    cards.voice.holdToDictate = [this]() -> QWidget* {
        return new HoldToDictateGroup(*ownPreferences, *holdToDictate, *hubDropdowns, ownPlatform->screens());
    };
}

} // namespace quorvel
