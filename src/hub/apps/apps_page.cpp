#include "hub/apps/apps_page.h"

#include "hub/settings/line_text.h"
#include "hub/settings/setting_rows.h"
#include "model/agents/agent_registry.h"
#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "panels/agent_icon.h"
#include "panels/controls/settings_group.h"
#include "panels/controls/settings_page.h"
#include "panels/controls/styled_button.h"
#include "panels/controls/switch_row.h"
#include "panels/paint.h"
#include "panels/plain_label.h"
#include "panels/typeface.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr const char* agentProperty = "agentID";

} // namespace

AppsPage::AppsPage(Services given, Groups groups, QWidget* parent)
    : QWidget(parent)
    , services(std::move(given))
    , apps(services.registry, services.targets, services.preferences)
{
    settingsPage = new SettingsPage(QStringLiteral("Apps"), SettingsPage::usualWidth);
    if (groups.usualPlace)
        settingsPage->addContent(groups.usualPlace());

    auto* agents = new QWidget;
    agentsHolder = new QVBoxLayout(agents);
    agentsHolder->setContentsMargins(0, 0, 0, 0);
    settingsPage->addContent(agents);

    if (groups.otherApps)
        settingsPage->addContent(groups.otherApps());
    if (groups.routes)
        settingsPage->addContent(groups.routes());

    auto* terminalGroup = new SettingsGroup;
    Preferences& preferences = services.preferences;
    terminals =
        switchRow(localizedText(QStringLiteral("Count terminals as agents")),
                  localizedText(QStringLiteral("A terminal gets the file's path instead of an image. For "
                                               "agents on the command line.")),
                  preferences.includeTerminals(), [&preferences](bool on) { preferences.setIncludeTerminals(on); });
    terminalGroup->addRow(terminals);
    settingsPage->addContent(terminalGroup);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(settingsPage);

    connect(&apps, &AiApps::changed, this, &AppsPage::rebuildAgents);
    rebuildAgents();
}

void AppsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // An application installed since the registry last looked shows once it looks again.
    if (!looked) {
        looked = true;
        apps.lookAgain();
    }
}

void AppsPage::rebuildAgents()
{
    // The old card may be the sender of this change; it goes once the event is over.
    if (agentsGroup) {
        agentsGroup->hide();
        agentsHolder->removeWidget(agentsGroup);
        agentsGroup->deleteLater();
    }
    agentsGroup = new SettingsGroup(QStringLiteral("AI apps"),
                                    QStringLiteral("Your agents. They're offered first wherever you pick where "
                                                   "something goes."));
    for (const AgentTarget& target : apps.rows())
        agentsGroup->addRow(agentRow(target));

    error = plainLabel(apps.error().value_or(QString()), systemFont(12), Paint::signal.in(services.scheme));
    error->setWordWrap(true);
    error->setVisible(apps.error().has_value());
    add = quietButton(localizedText(QStringLiteral("Add an AI app…")));
    connect(add, &QAbstractButton::clicked, this, [this] {
        if (!services.chooseApplication)
            return;
        services.chooseApplication([page = QPointer<AppsPage>(this)](std::optional<QString> bundleID) {
            if (page)
                page->apps.add(bundleID);
        });
    });
    auto* addRow = new QWidget;
    auto* row = new QHBoxLayout(addRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(error, 1);
    row->addStretch(error->isHidden() ? 1 : 0);
    row->addWidget(add, 0, Qt::AlignVCenter);
    agentsGroup->addRow(addRow);
    agentsHolder->addWidget(agentsGroup);
}

QWidget* AppsPage::agentRow(const AgentTarget& target)
{
    auto* label = new QWidget;
    auto* line = new QHBoxLayout(label);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    if (const auto icon = services.targets.icon(target); icon && !icon->isNull())
        line->addWidget(new AgentIcon(icon->pixmap(44, 44).toImage(), 22));
    // An application's name is its own, never translated.
    line->addWidget(plainLabel(target.name, systemFont(14), Paint::ink.in(services.scheme), LabelClicks::passThrough));
    if (apps.isOwn(target.bundleID)) {
        auto* remove = new StyledButton(TextOnlyButton{}, localizedText(QStringLiteral("Remove")));
        remove->setProperty(agentProperty, target.bundleID);
        remove->setObjectName(QStringLiteral("remove"));
        connect(remove, &QAbstractButton::clicked, this, [this, id = target.bundleID] { apps.remove(id); });
        line->addWidget(remove);
    }
    line->addStretch(1);
    auto* toggle = new SwitchRow(label);
    toggle->setProperty(agentProperty, target.bundleID);
    toggle->setAccessibleName(target.name);
    toggle->setChecked(apps.isEnabled(target.bundleID));
    connect(toggle, &QAbstractButton::toggled, this,
            [this, id = target.bundleID](bool on) { apps.setEnabled(id, on); });
    return toggle;
}

SwitchRow* AppsPage::agentSwitch(const QString& bundleID) const
{
    if (!agentsGroup)
        return nullptr;
    for (auto* row : agentsGroup->findChildren<SwitchRow*>())
        if (row->property(agentProperty).toString() == bundleID)
            return row;
    return nullptr;
}

StyledButton* AppsPage::removeButton(const QString& bundleID) const
{
    if (!agentsGroup)
        return nullptr;
    for (auto* button : agentsGroup->findChildren<StyledButton*>(QStringLiteral("remove")))
        if (button->property(agentProperty).toString() == bundleID)
            return button;
    return nullptr;
}

QString AppsPage::errorText() const
{
    return error && !error->isHidden() ? error->text() : QString();
}

} // namespace quorvel
