#pragma once

#include "hub/settings/setting_rows.h"
#include "hub/voice/voice_model.h"
#include "platform/color_scheme.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace quorvel {

class LineText;
class SettingsPage;

// The Voice page: the language dictation listens in and whether it runs here, the
// dictation key's card, and the spoken commands.
class VoicePage final : public QWidget {
    Q_OBJECT
public:
    struct Services {
        Preferences& preferences;
        VoiceLoader loader;
        QString defaultLocale;
        DropdownHost dropdowns;
        ColorScheme scheme = ColorScheme::light;
    };
    // Cards of other parts of the main window, made when the page is.
    struct Groups {
        std::function<QWidget*()> holdToDictate;
    };

    VoicePage(Services services, Groups groups, QWidget* parent = nullptr);

    VoiceModel& model() { return voice; }
    SettingsPage* page() const { return settingsPage; }
    Dropdown<std::optional<QString>>* languageSelector() const { return selector; }
    // What is shown under the language row: a title and a detail, or the refusal.
    LineText* noteText() const { return note; }
    QLabel* refusalText() const { return refusal; }
    LineText* commandsText() const { return commandsLine; }

private:
    QWidget* languageRow();
    void showLoaded();

    Services services;
    VoiceModel voice;
    SettingsPage* settingsPage;
    QWidget* languageHolder = nullptr;
    Dropdown<std::optional<QString>>* selector = nullptr;
    LineText* note = nullptr;
    LineText* commandsLine = nullptr;
    QLabel* refusal = nullptr;
};

} // namespace quorvel
