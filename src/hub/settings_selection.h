#pragma once

#include "hub/settings_tab.h"

#include <QObject>

namespace quorvel {

// The page the main window shows; the sidebar, the page switch and the Home page share it.
class SettingsSelection : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    SettingsTab tab() const { return current; }
    void setTab(SettingsTab tab)
    {
        current = tab;
        // Choosing the page shown again makes it afresh, as a click in the sidebar does.
        Q_EMIT tabChanged(tab);
    }

Q_SIGNALS:
    void tabChanged(quorvel::SettingsTab tab);

private:
    SettingsTab current = SettingsTab::home;
};

} // namespace quorvel
