#include "hub/apps_groups/application_list_dialog.h"

#include "model/localized_text.h"
#include "panels/paint.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

QList<InstalledApplication> applicationChoices(const QList<InstalledApplication>& installed, const QString& filter)
{
    const QString wanted = filter.trimmed();
    QList<InstalledApplication> choices;
    QSet<QString> listed;
    for (const InstalledApplication& application : installed) {
        if (application.bundleIdentifier.isEmpty() || application.name.isEmpty() ||
            listed.contains(application.bundleIdentifier))
            continue;
        // An entry hidden by the filter still takes its identifier: the first entry of an
        // application names it, as the desktop's menu does.
        listed.insert(application.bundleIdentifier);
        if (application.name.contains(wanted, Qt::CaseInsensitive))
            choices.append(application);
    }
    std::stable_sort(choices.begin(), choices.end(), [](const InstalledApplication& a, const InstalledApplication& b) {
        return QString::localeAwareCompare(a.name.toCaseFolded(), b.name.toCaseFolded()) < 0;
    });
    return choices;
}

ApplicationListDialog::ApplicationListDialog(const Workspace& workspace, ColorScheme scheme, QWidget* parent)
    : QDialog(parent)
    , installed(workspace.installedApplications())
    , workspace(workspace)
    , filter(new QLineEdit)
    , applications(new QListWidget)
{
    setWindowTitle(localizedText(QStringLiteral("Choose an app")));
    setAppearance(this, scheme);
    resize(420, 480);
    filter->setPlaceholderText(localizedText(QStringLiteral("Search")));
    filter->setAccessibleName(localizedText(QStringLiteral("Search apps")));
    filter->setClearButtonEnabled(true);
    applications->setIconSize(QSize(24, 24));
    applications->setUniformItemSizes(true);
    applications->setAccessibleName(localizedText(QStringLiteral("Apps")));

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QDialogButtonBox::Cancel)->setText(localizedText(QStringLiteral("Cancel")));
    choose = buttons->addButton(localizedText(QStringLiteral("Choose")), QDialogButtonBox::AcceptRole);
    choose->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filter);
    layout->addWidget(applications, 1);
    layout->addWidget(buttons);

    connect(filter, &QLineEdit::textChanged, this, &ApplicationListDialog::showChoices);
    connect(applications, &QListWidget::currentRowChanged, this,
            [this] { choose->setEnabled(selectedID().has_value()); });
    connect(applications, &QListWidget::itemActivated, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    showChoices();
    filter->setFocus();
}

std::optional<QString> ApplicationListDialog::selectedID() const
{
    const QListWidgetItem* item = applications->currentItem();
    if (!item || !item->isSelected())
        return std::nullopt;
    return item->data(Qt::UserRole).toString();
}

void ApplicationListDialog::showChoices()
{
    applications->clear();
    for (const InstalledApplication& application : applicationChoices(installed, filter->text())) {
        auto icon = icons.constFind(application.path);
        if (icon == icons.constEnd())
            icon = icons.insert(application.path, workspace.iconForFile(application.path));
        auto* item = new QListWidgetItem(*icon, application.name);
        item->setData(Qt::UserRole, application.bundleIdentifier);
        applications->addItem(item);
    }
    // The only match is as good as chosen: Return takes it.
    if (applications->count() == 1)
        applications->setCurrentRow(0);
    choose->setEnabled(selectedID().has_value());
}

} // namespace quorvel
