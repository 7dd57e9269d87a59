#include "hub/apps_groups/routes_group.h"

#include "hub/apps_groups/app_label.h"
#include "hub/tinted_label.h"
#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "panels/controls/settings_group.h"
#include "panels/controls/styled_button.h"
#include "panels/typeface.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr qreal routeListWidth = 300;

} // namespace

RoutesGroup::RoutesGroup(RoutesEditor::Services services, DropdownList& dropdowns, Screens& screens, QWidget* parent)
    : QWidget(parent)
    , model(services)
    , preferences(services.preferences)
    , targets(services.targets)
    , dropdowns(dropdowns)
    , screens(screens)
{
    auto* holder = new QVBoxLayout(this);
    holder->setContentsMargins(0, 0, 0, 0);
    connect(&model, &RoutesEditor::changed, this, &RoutesGroup::rebuild);
    connect(&preferences, &Preferences::routesChanged, this, &RoutesGroup::rebuild);
    rebuild();
}

void RoutesGroup::rebuild()
{
    // The old card goes on the next turn: its lists and buttons may be reporting now.
    if (group) {
        group->hide();
        group->deleteLater();
    }
    group = new SettingsGroup(QStringLiteral("Rules"),
                              QStringLiteral("Whatever you send from the first app goes to the second, instead of the "
                                             "usual place. Tab in the Send list still picks another app."));
    removes.clear();
    for (const Route& route : preferences.routes())
        group->addRow(ruleRow(route));
    group->addRow(addRuleRow());
    layout()->addWidget(group);
}

QWidget* RoutesGroup::ruleRow(const Route& route)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(new AppLabel(targets, route.from), 0, Qt::AlignVCenter);
    line->addWidget(new TintedSymbol(QStringLiteral("arrow.right"), 11, QFont::DemiBold, Paint::mutedInk), 0,
                    Qt::AlignVCenter);
    line->addWidget(new AppLabel(targets, route.to), 0, Qt::AlignVCenter);
    line->addStretch(1);
    auto* remove = new StyledButton(TextOnlyButton{}, localizedText(QStringLiteral("Remove")));
    connect(remove, &QAbstractButton::clicked, this, [this, from = route.from] { model.removeRule(from); });
    removes.append(remove);
    line->addWidget(remove, 0, Qt::AlignVCenter);
    return row;
}

QList<DropdownItem<QString>> RoutesGroup::appItems(const QList<AgentTarget>& apps)
{
    QList<DropdownItem<QString>> items{{QString(), DropdownRow{localizedText(QStringLiteral("Choose an app"))}}};
    for (const AgentTarget& app : apps) {
        DropdownRow row{app.name};
        if (const auto icon = targets.smallIcon(app))
            row.icon = icon->toImage();
        items.append({app.bundleID, row});
    }
    return items;
}

QWidget* RoutesGroup::addRuleRow()
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    const QString fromTitle = localizedText(QStringLiteral("From"));
    const QString toTitle = localizedText(QStringLiteral("To"));

    line->addWidget(new TintedLabel(fromTitle, systemFont(14), Paint::ink), 0, Qt::AlignVCenter);
    auto fromItems = appItems(model.candidateApps());
    DropdownRow other{localizedText(QStringLiteral("Other…"))};
    other.dividerBefore = true;
    fromItems.append({RoutesEditor::otherEntry, other});
    fromDropdown = new Dropdown<QString>(dropdowns, screens, std::move(fromItems), model.from(),
                                         {fromTitle, QString(), routeListWidth});
    fromDropdown->setOnChoose([this](const QString& value) {
        if (value != model.from())
            model.setFrom(value);
    });
    line->addWidget(fromDropdown, 0, Qt::AlignVCenter);

    line->addWidget(new TintedLabel(toTitle, systemFont(14), Paint::ink), 0, Qt::AlignVCenter);
    toDropdown = new Dropdown<QString>(dropdowns, screens, appItems(model.targetApps()), model.to(),
                                       {toTitle, QString(), routeListWidth});
    toDropdown->setOnChoose([this](const QString& value) { model.setTo(value); });
    line->addWidget(toDropdown, 0, Qt::AlignVCenter);

    line->addStretch(1);
    add = new StyledButton(QuietButton{}, localizedText(QStringLiteral("Add")));
    add->setEnabled(model.canAdd());
    connect(add, &QAbstractButton::clicked, this, [this] { model.addRule(); });
    line->addWidget(add, 0, Qt::AlignVCenter);
    return row;
}

} // namespace quorvel
