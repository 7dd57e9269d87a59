#pragma once

#include "platform/color_scheme.h"
#include "platform/workspace.h"

#include <QDialog>
#include <QHash>
#include <QIcon>

#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace quorvel {

// The installed applications a chooser lists for `filter`: each application once, by the
// name its desktop entry gives, sorted by that name, those whose name holds the filter.
QList<InstalledApplication> applicationChoices(const QList<InstalledApplication>& installed, const QString& filter);

// A small window listing the installed applications by name and icon, with a field that
// narrows the list; "Choose" or a double click takes the selected one.
class ApplicationListDialog final : public QDialog {
    Q_OBJECT
public:
    ApplicationListDialog(const Workspace& workspace, ColorScheme scheme, QWidget* parent = nullptr);

    // The bundle identifier of the application selected now; none while none is.
    std::optional<QString> selectedID() const;

    QLineEdit* filterField() const { return filter; }
    QListWidget* list() const { return applications; }
    QPushButton* chooseButton() const { return choose; }

private:
    void showChoices();

    QList<InstalledApplication> installed;
    const Workspace& workspace;
    QHash<QString, QIcon> icons; // by entry path, read once per dialog
    QLineEdit* filter;
    QListWidget* applications;
    QPushButton* choose;
};

} // namespace quorvel
