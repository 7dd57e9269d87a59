#include "hub/general/appearance_page.h"

#include "panels/controls/settings_page.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quorvel {

AppearancePage::AppearancePage(Groups groups, QWidget* parent)
    : QWidget(parent)
{
    settingsPage = new SettingsPage(QStringLiteral("Appearance"), SettingsPage::usualWidth);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    auto* column = new QVBoxLayout;
    column->setSpacing(20);
    if (groups.fields)
        column->addWidget(groups.fields());
    column->addStretch(1);
    row->addLayout(column, 1);
    if (groups.preview) {
        QWidget* preview = groups.preview();
        preview->setFixedWidth(previewWidth);
        row->addWidget(preview, 0, Qt::AlignTop);
    }
    settingsPage->addContent(content);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(settingsPage);
}

} // namespace quorvel
