#pragma once

#include "panels/controls/settings_group.h"

#include <QPointer>
#include <QWidget>

namespace quorvel {

class AgentRegistry;
class AgentTargets;
class DropdownList;
class LineText;
class Preferences;
class Screens;
enum class UsualPlace;
template <typename V> class Dropdown;

// The Apps page's "Where things go" card: whether a send without a chosen destination
// goes to the AI app used last or to any app used last, and where that is now, in the
// words of the tray's "Send to:" row.
class UsualPlaceGroup final : public QWidget {
    Q_OBJECT
public:
    UsualPlaceGroup(Preferences& preferences, const AgentRegistry& registry, const AgentTargets& targets,
                    DropdownList& dropdowns, Screens& screens, QWidget* parent = nullptr);

    SettingsGroup* card() const { return group; }
    Dropdown<UsualPlace>* placeList() const { return list; }
    // Where sends go now, under the row's title.
    QString placeNow() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void nameThePlace();

    Preferences& preferences;
    const AgentRegistry& registry;
    const AgentTargets& targets;
    DropdownList& dropdowns;
    Screens& screens;
    QPointer<SettingsGroup> group;
    Dropdown<UsualPlace>* list = nullptr;
    LineText* sendToLine = nullptr;
};

// The note of the card for the place chosen (English; the card translates it).
QString usualPlaceNote(UsualPlace place);

} // namespace quorvel
