#pragma once

#include "hub/settings/setting_rows.h"
#include "model/settings/capture_choices.h"
#include "platform/color_scheme.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace quorvel {

class LineText;
class SaveFolder;
class SettingsGroup;
class StyledButton;
class SwitchRow;

// The after-paste card: the choice of what happens once a capture is in the message box,
// with a note that says what that choice does.
class AfterPasteGroup final : public QWidget {
    Q_OBJECT
public:
    struct Binding {
        std::function<AfterPaste()> read;
        std::function<void(AfterPaste)> write;
    };

    AfterPasteGroup(const DropdownHost& dropdowns, Binding choice, QWidget* parent = nullptr);

    Dropdown<AfterPaste>* choiceSelector() const { return selector; }
    QString noteText() const;
    // The host's value changed elsewhere: the selector and the note follow.
    void refresh();

private:
    Binding choice;
    SettingsGroup* group;
    Dropdown<AfterPaste>* selector = nullptr;
};

// The save-folder card: where "Save in a folder" writes, a button to show it in the file
// manager and one to choose it.
class SaveFolderGroup final : public QWidget {
    Q_OBJECT
public:
    // `reveal` shows a folder in the file manager; `home` is shortened to "~".
    SaveFolderGroup(SaveFolder& folder, std::function<void(const QUrl&)> reveal, QString home,
                    QWidget* parent = nullptr);

    QString detailText() const;
    StyledButton* showButton() const { return show; }
    StyledButton* chooseButton() const { return choose; }

private:
    void refresh();

    SaveFolder& folder;
    QString home;
    LineText* label;
    StyledButton* show;
    StyledButton* choose;
};

// The anonymous-usage card: the switch and this computer's anonymous number.
class UsageGroup final : public QWidget {
    Q_OBJECT
public:
    struct Binding {
        std::function<bool()> read;
        std::function<void(bool)> write;
    };
    struct Details {
        QString number; // empty when this build sends no usage notes
        QString unsentNote; // shown in place of the number then
        std::optional<QUrl> privacyPage; // what is sent, on the maker's site; none without a site
        std::function<void(const QUrl&)> openLink;
        ColorScheme scheme = ColorScheme::light;
    };

    UsageGroup(Binding on, Details details, QWidget* parent = nullptr);

    SwitchRow* usageSwitch() const { return toggle; }
    QString numberText() const;
    // None when there is no page to open.
    StyledButton* whatsSentButton() const { return whatsSent; }

private:
    SwitchRow* toggle;
    QLabel* numberLabel;
    StyledButton* whatsSent = nullptr;
};

} // namespace quorvel
