#pragma once

#include "model/settings/raw_value.h"

#include <QList>
#include <QString>

namespace quorvel {

// The pages of the main window, in sidebar order.
enum class SettingsTab { home, shortcuts, actions, agents, voice, appearance, general, permissions, help };

template <> struct RawValues<SettingsTab> {
    static constexpr std::array table{
        std::pair{SettingsTab::home, std::string_view("home")},
        std::pair{SettingsTab::shortcuts, std::string_view("shortcuts")},
        std::pair{SettingsTab::actions, std::string_view("actions")},
        std::pair{SettingsTab::agents, std::string_view("agents")},
        std::pair{SettingsTab::voice, std::string_view("voice")},
        std::pair{SettingsTab::appearance, std::string_view("appearance")},
        std::pair{SettingsTab::general, std::string_view("general")},
        std::pair{SettingsTab::permissions, std::string_view("permissions")},
        std::pair{SettingsTab::help, std::string_view("help")},
    };
};

// The sidebar title, translated.
QString title(SettingsTab tab);
// The name of the page's symbol image; never translated.
QString symbol(SettingsTab tab);
// The upper group of the sidebar and the group kept at its bottom.
QList<SettingsTab> topTabs();
QList<SettingsTab> bottomTabs();

} // namespace quorvel
