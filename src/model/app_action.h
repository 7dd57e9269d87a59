#pragma once

#include "model/settings/look_choices.h"
#include "model/settings/raw_value.h"

#include <QList>
#include <QSet>
#include <QString>

namespace quorvel {

// The things a user can ask for.
enum class AppAction {
    screenshot,
    record,
    file,
    dictate,
    voiceCommand,
    selection,
    page,
    palette,
    window,
    fullScreen,
    clipboard,
    textFromArea,
    selectionWithLink,
    screenshotToClipboard,
    longScreenshot,
    repeatLast,
    screenshotMarkup,
};

template <> struct RawValues<AppAction> {
    static constexpr std::array table{
        std::pair{AppAction::screenshot, std::string_view("screenshot")},
        std::pair{AppAction::record, std::string_view("record")},
        std::pair{AppAction::file, std::string_view("file")},
        std::pair{AppAction::dictate, std::string_view("dictate")},
        std::pair{AppAction::voiceCommand, std::string_view("voiceCommand")},
        std::pair{AppAction::selection, std::string_view("selection")},
        std::pair{AppAction::page, std::string_view("page")},
        std::pair{AppAction::palette, std::string_view("palette")},
        std::pair{AppAction::window, std::string_view("window")},
        std::pair{AppAction::fullScreen, std::string_view("fullScreen")},
        std::pair{AppAction::clipboard, std::string_view("clipboard")},
        std::pair{AppAction::textFromArea, std::string_view("textFromArea")},
        std::pair{AppAction::selectionWithLink, std::string_view("selectionWithLink")},
        std::pair{AppAction::screenshotToClipboard, std::string_view("screenshotToClipboard")},
        std::pair{AppAction::longScreenshot, std::string_view("longScreenshot")},
        std::pair{AppAction::repeatLast, std::string_view("repeatLast")},
        std::pair{AppAction::screenshotMarkup, std::string_view("screenshotMarkup")},
    };
};

// Localised titles: the menu-bar menu's, the settings' and the Send list's short label.
QString menuTitle(AppAction action);
QString settingsTitle(AppAction action);
QString shortLabel(AppAction action);
// The name of the action's symbol image; never translated.
QString symbolName(AppAction action);
// The Send list's one-letter key, or the empty text; never translated.
QString letter(AppAction action);

// The actions offered for the switched-on features, in the order the Send list and the
// tray menu show them; `extra` adds the page actions.
QList<AppAction> availableActions(bool extra, const QSet<Feature>& features);

} // namespace quorvel
