#pragma once

#include "hub/settings/shortcut_row_model.h"

#include <QWidget>

class QLabel;

namespace quorvel {

class KeyboardLayout;
class ShortcutField;
class ShortcutRecorder;
class StyledButton;

// The settings row of one action's global shortcut: its title, the key cap that records a
// new one, "Reset" while it differs from the default, and a message in red when a
// shortcut was refused or failed to register.
class ShortcutRow final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool showTitle = true;
        bool showsChange = true;
    };

    ShortcutRow(AppAction action, HotkeyCenter& center, ShortcutRecorder& recorder, const KeyboardLayout& layout,
                Options options, QWidget* parent = nullptr);
    ~ShortcutRow() override;

    // A problem the owner hands in (the desktop refused the stored shortcut), shown while
    // the row has no message of its own.
    void setProblem(const std::optional<ShortcutProblem>& problem);

    ShortcutRowModel& model() { return rowModel; }
    ShortcutField* field() const { return shortcutField; }
    StyledButton* resetButton() const { return reset; }
    // Empty while no message shows.
    QString messageText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void applyColours();

    ShortcutRowModel rowModel;
    std::optional<ShortcutProblem> handedIn;
    ShortcutField* shortcutField;
    QLabel* title = nullptr;
    StyledButton* reset;
    QLabel* message;
};

} // namespace quorvel
