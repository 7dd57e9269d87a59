#include "hub/apps_groups/usual_place_group.h"

#include "hub/settings/line_text.h"
#include "model/agents/usual_place_name.h"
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

UsualPlaceGroup::UsualPlaceGroup(Preferences& preferences, const AgentRegistry& registry, const AgentTargets& targets,
                                 DropdownList& dropdowns, Screens& screens, QWidget* parent)
    : QWidget(parent)
    , preferences(preferences)
    , registry(registry)
    , targets(targets)
    , dropdowns(dropdowns)
    , screens(screens)
{
    auto* holder = new QVBoxLayout(this);
    holder->setContentsMargins(0, 0, 0, 0);
    connect(&preferences, &Preferences::usualPlaceChanged, this, &UsualPlaceGroup::rebuild);
    for (const auto placeChanged :
         {&Preferences::pinnedTargetIDChanged, &Preferences::clipboardOnlyChanged, &Preferences::askWhereToSendChanged})
        connect(&preferences, placeChanged, this, &UsualPlaceGroup::nameThePlace);
    rebuild();
}

QString UsualPlaceGroup::placeNow() const
{
    return sendToLine ? sendToLine->detail() : QString();
}

void UsualPlaceGroup::showEvent(QShowEvent* event)
{
    // The last agent changes with every switch between applications, which nothing here hears.
    nameThePlace();
    QWidget::showEvent(event);
}

void UsualPlaceGroup::nameThePlace()
{
    if (sendToLine)
        sendToLine->setDetail(usualPlaceName(currentUsualPlace(preferences, registry, targets)));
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
    sendToLine = new LineText(sendTo);
    nameThePlace();
    line->addWidget(sendToLine, 1);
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
