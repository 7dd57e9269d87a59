#pragma once

#include "hub/settings_tab.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>

class QAbstractButton;
class QVBoxLayout;

namespace quorvel {

// The owner of the main window: a sidebar of pages and the chosen page. The window is
// made on the first `show` and kept for the life of the process; closing only hides it.
class HubWindow : public QObject {
    Q_OBJECT
public:
    static constexpr QSize minimumSize{820, 560};
    static constexpr QSize contentSize{1040, 700};

    // A new page for the tab each time it is chosen; none for a page no part makes.
    using PageMaker = std::function<QWidget*(SettingsTab)>;
    // Gives the new window what every window of the application has (its menu bar).
    using WindowDecorator = std::function<void(QWidget& window, QVBoxLayout& layout)>;

    explicit HubWindow(WindowDecorator decorate = {}, QObject* parent = nullptr);
    ~HubWindow() override;

    void setPageMaker(PageMaker maker) { makePage = std::move(maker); }

    // Shows the window on `tab`, in front and active.
    void show(SettingsTab tab);
    bool isVisible() const { return window && window->isVisible(); }

    SettingsTab selectedTab() const { return selection; }
    QWidget* hubWindow() const { return window; }

private:
    void makeWindow();
    void select(SettingsTab tab);
    QAbstractButton* addRow(QVBoxLayout& sidebar, SettingsTab tab);

    WindowDecorator decorate;
    PageMaker makePage;
    SettingsTab selection = SettingsTab::home;
    QPointer<QWidget> window;
    QPointer<QVBoxLayout> pageArea;
    QPointer<QWidget> page;
    std::map<SettingsTab, QPointer<QAbstractButton>> rows;
};

} // namespace quorvel
