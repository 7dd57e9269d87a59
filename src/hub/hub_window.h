#pragma once

#include "hub/settings_selection.h"
#include "hub/settings_tab.h"
#include "hub/taskbar_presence.h"
#include "platform/color_scheme.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class QAbstractButton;
class QVBoxLayout;

namespace quorvel {

// The owner of the main window: a sidebar of pages and the chosen page. The window is
// made on the first `show` and kept for the life of the process; closing hides it, or
// leaves it minimised in the task bar while the user keeps the application there. When
// another program destroys its native window, the next `show` makes it again.
class HubWindow : public QObject {
    Q_OBJECT
public:
    static constexpr QSize minimumSize{820, 560};
    static constexpr QSize contentSize{1040, 700};

    // A new page for the tab each time it is chosen; none for a page no part makes.
    using PageMaker = std::function<QWidget*(SettingsTab)>;
    // Gives the new window what every window of the application has (its menu bar).
    using WindowDecorator = std::function<void(QWidget& window, QVBoxLayout& layout)>;
    // What the task-bar rule reads besides the main window; unset ones read false.
    struct TaskbarSources {
        std::function<bool()> setupVisible;
        std::function<bool()> feedbackVisible;
        std::function<bool()> keepInTaskbar;
    };

    explicit HubWindow(WindowDecorator decorate = {}, QObject* parent = nullptr);
    ~HubWindow() override;

    void setPageMaker(PageMaker maker) { makePage = std::move(maker); }
    void setTaskbarSources(TaskbarSources sources) { taskbar = std::move(sources); }
    // The look the window draws in; the page is made again in the new one.
    void setScheme(ColorScheme scheme);
    ColorScheme colorScheme() const { return scheme; }

    // Shows the window on `tab`, in front and active.
    void show(SettingsTab tab);
    // On screen and not left minimised in the task bar after the user closed it.
    bool isVisible() const { return window && window->isVisible() && !parked; }
    // Closed by the user but kept in the task bar.
    bool isParked() const { return window && parked; }

    // Works out afresh whether the application stays in the task bar: `opening` true when
    // one of its windows is about to show, false when the main window closes, none when
    // another window closed or the setting changed.
    void updateTaskbarPresence(std::optional<bool> opening);

    SettingsTab selectedTab() const { return selection.tab(); }
    SettingsSelection& settingsSelection() { return selection; }
    QWidget* hubWindow() const { return window; }
    QWidget* currentPage() const { return page; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeWindow();
    void forgetLostWindow();
    void showPage(SettingsTab tab);
    QAbstractButton* addRow(QVBoxLayout& sidebar, SettingsTab tab);
    TaskbarInputs taskbarInputs(std::optional<bool> opening) const;

    WindowDecorator decorate;
    PageMaker makePage;
    TaskbarSources taskbar;
    ColorScheme scheme = ColorScheme::light;
    SettingsSelection selection;
    bool parked = false;
    QPointer<QWidget> window;
    QPointer<QVBoxLayout> pageArea;
    QPointer<QWidget> page;
    std::map<SettingsTab, QPointer<QAbstractButton>> rows;
};

} // namespace quorvel
