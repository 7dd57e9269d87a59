#pragma once

#include "hub/permissions/permission_rows.h"
#include "platform/color_scheme.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace quorvel {

class SettingsPage;
class StyledButton;

// The Permissions page: each permission the application uses, "Allowed" or an "Allow"
// button, with what to install or switch on while it is missing. It reads the
// permissions again every 1.5 seconds and redraws only when they changed.
class PermissionsPage final : public QWidget {
    Q_OBJECT
public:
    PermissionsPage(Permissions& permissions, Scheduler& scheduler, ColorScheme scheme, QWidget* parent = nullptr);

    SettingsPage* page() const { return settingsPage; }
    const PermissionWatch& watch() const { return watcher; }
    // What the page shows now.
    const PermissionGroups& shown() const { return rows; }
    // A missing permission's button; none while it is granted.
    StyledButton* allowButton(Permissions::Pane pane) const;
    // The number of times the rows were built.
    int builds() const { return buildCount; }

private:
    void build();
    QWidget* rowView(const PermissionRow& row);

    Permissions& permissions;
    ColorScheme scheme;
    PermissionWatch watcher;
    PermissionGroups rows;
    SettingsPage* settingsPage;
    QVBoxLayout* holder;
    QPointer<QWidget> groups;
    int buildCount = 0;
};

} // namespace quorvel
