#pragma once

#include "model/app_action.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace quorvel {

class DropdownControl;
class DropdownList;
class HotkeyCenter;
class KeyboardLayout;
class LinksGroup;
class Pasteboard;
class Preferences;
class Screens;
class SettingsPage;
class ShortcutRecorder;
class ShortcutRow;

// The Shortcuts page: every way of starting Quorvel from the keyboard, the mouse and other
// programs. It keeps no state of its own: the shortcuts live in the hotkey centre, the
// mouse button and the links switch in the settings.
class ShortcutsTab final : public QWidget {
    Q_OBJECT
public:
    struct Services {
        HotkeyCenter& hotkeys;
        Preferences& preferences;
        ShortcutRecorder& recorder;
        const KeyboardLayout& keyboardLayout;
        Pasteboard& pasteboard;
        DropdownList& dropdowns;
        Screens& screens;
        std::function<void()> openLinksGuide;
    };

    // The three a user needs most, then every other action in case order.
    static const QList<AppAction>& rememberedActions();
    static QList<AppAction> directActions();

    explicit ShortcutsTab(Services services, QWidget* parent = nullptr);
    ~ShortcutsTab() override;

    SettingsPage* page() const { return settingsPage; }
    const QList<ShortcutRow*>& rememberedRows() const { return remembered; }
    const QList<ShortcutRow*>& directRows() const { return direct; }
    DropdownControl* mouseButtonChooser() const { return mouseButton; }
    LinksGroup* linksGroup() const { return links; }

private:
    QWidget* rememberedGroup();
    QWidget* mouseButtonGroup();
    QWidget* directGroup();
    // The desktop's refusals of stored shortcuts stand in their rows.
    void showFailures();

    Services services;
    SettingsPage* settingsPage;
    QList<ShortcutRow*> remembered;
    QList<ShortcutRow*> direct;
    DropdownControl* mouseButton = nullptr;
    LinksGroup* links;
};

} // namespace quorvel
