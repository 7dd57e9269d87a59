#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QMenuBar;
class QWidget;

namespace quorvel {

// The application's menus of the windows' menu bar: the application menu, Edit, Window
// and Help. Edit commands go to the focused text field, Window commands to the window.
// One exists for the life of the process; each window takes a menu bar made from it.
// Commands whose window is not connected are shown disabled.
class MainMenu : public QObject {
    Q_OBJECT
public:
    struct Commands {
        std::function<void()> checkForUpdates;
        std::function<void()> openSettings;
        std::function<void()> reportProblem;
        std::function<void()> sendFeedback;
    };

    explicit MainMenu(Commands commands, QObject* parent = nullptr);

    // The page "Quorvel Help" opens.
    static constexpr const char* helpAddress = "https://quorvel.app/help";

    // A menu bar for `window`, which then owns it.
    QMenuBar* install(QWidget& window) const;

private:
    Commands commands;
};

} // namespace quorvel
