#pragma once

#include "hub/general/general_groups.h"
#include "hub/general/login_switch.h"
#include "hub/settings/setting_rows.h"
#include "platform/color_scheme.h"

#include <QMap>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QSpinBox;

namespace quorvel {

class History;
class LoginItems;
class Preferences;
class SaveFolder;
class SettingsPage;
class StyledButton;
class SwitchRow;
enum class PreviewKind;

// The General page: where a send goes, the save folder, what follows a paste, prompts,
// previews, private details, anonymous usage, recording, capture quality, the history and
// the two system switches. Its controls write the settings store directly.
class GeneralPage final : public QWidget {
    Q_OBJECT
public:
    struct Services {
        Preferences& preferences;
        History& history;
        SaveFolder& saveFolder;
        LoginItems& loginItems;
        DropdownHost dropdowns;
        ColorScheme scheme = ColorScheme::light;
        QString home; // shortened to "~" in folder paths
        UsageGroup::Details usage;
        std::function<void(const QUrl& folder)> revealFolder;
        // Asks before everything is deleted; true to go ahead.
        std::function<bool(QWidget* page)> confirmDelete;
    };
    // Cards of other parts of the main window, made when the page is.
    struct Groups {
        std::function<QWidget*()> prompts;
    };

    GeneralPage(Services services, Groups groups, QWidget* parent = nullptr);

    SettingsPage* page() const { return settingsPage; }
    SwitchRow* askWhereSwitch() const { return askWhere; }
    SwitchRow* askInOtherSwitch() const { return askInOther; }
    SwitchRow* previewSwitch(PreviewKind kind) const { return previews.value(int(kind)); }
    QSpinBox* recordingLimit() const { return limit; }
    LineText* recordingLimitLabel() const { return limitLabel; }
    StyledButton* deleteButton() const { return deleteAll; }
    SwitchRow* loginSwitchRow() const { return loginRow; }
    LineText* loginLabel() const { return loginText; }
    AfterPasteGroup* afterPasteGroup() const { return afterPaste; }
    SaveFolderGroup* saveFolderGroup() const { return saveFolder; }
    UsageGroup* usageGroup() const { return usage; }

private:
    QWidget* whereThingsGo();
    QWidget* previewGroup();
    QWidget* recordingGroup();
    QWidget* qualityGroup();
    QWidget* historyGroup();
    QWidget* systemGroup();
    void showLogin();

    Services services;
    LoginSwitch login;
    bool showingLogin = false;
    SettingsPage* settingsPage;
    SwitchRow* askWhere = nullptr;
    SwitchRow* askInOther = nullptr;
    QMap<int, SwitchRow*> previews;
    QSpinBox* limit = nullptr;
    LineText* limitLabel = nullptr;
    StyledButton* deleteAll = nullptr;
    SwitchRow* loginRow = nullptr;
    LineText* loginText = nullptr;
    AfterPasteGroup* afterPaste = nullptr;
    SaveFolderGroup* saveFolder = nullptr;
    UsageGroup* usage = nullptr;
};

// The confirmation before the history and the captures are deleted: a question with a
// destructive "Delete" and the usual Cancel.
bool confirmDeletingHistory(QWidget* page);

} // namespace quorvel
