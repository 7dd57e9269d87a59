#include "hub/apps_groups/usual_place_group.h"

#include "hub/settings/line_text.h"
#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "panels/controls/settings_group.h"
#include "panels/dropdown/dropdown.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quorvel {

QString usualPlaceNote(UsualPlace place)
{
    return place == UsualPlace::lastAI
        ? QStringLiteral(
              "Quorvel remembers the AI app you were in last. Slack, Thunderbird and the other apps below don't "
              "change it.")
        : QStringLiteral("Quorvel remembers the last app you were in from this page, AI or not. Switch to Slack, and "
                         "the next screenshot goes to Slack.");
}

UsualPlaceGroup::UsualPlaceGroup(Preferences& preferences, DropdownList& dropdowns, Screens& screens, QWidget* parent)
    : QWidget(parent)
    , preferences(preferences)
    , dropdowns(dropdowns)
    , screens(screens)
{
    auto* holder = new QVBoxLayout(this);
    holder->setContentsMargins(0, 0, 0, 0);
    connect(&preferences, &Preferences::usualPlaceChanged, this, &UsualPlaceGroup::rebuild);
    rebuild();
}

void UsualPlaceGroup::rebuild()
{
    // The old card goes on the next turn: its list may be reporting the choice now.
    if (group) {
        group->hide();
        group->deleteLater();
    }
    group = new SettingsGroup(QStringLiteral("Where things go"), usualPlaceNote(preferences.usualPlace()));
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    const QString sendTo = localizedText(QStringLiteral("Send to"));
    line->addWidget(new LineText(sendTo), 1);
    QList<DropdownItem<UsualPlace>> items;
    for (const UsualPlace place : {UsualPlace::lastAI, UsualPlace::lastApp})
        items.append({place, DropdownRow{title(place)}});
    list = new Dropdown<UsualPlace>(dropdowns, screens, std::move(items), preferences.usualPlace(),
                                    {sendTo, QString(), 300});
    list->setOnChoose([this](UsualPlace place) { preferences.setUsualPlace(place); });
    line->addWidget(list, 0, Qt::AlignVCenter);
    group->addRow(row);
    layout()->addWidget(group);
}

} // namespace quorvel
