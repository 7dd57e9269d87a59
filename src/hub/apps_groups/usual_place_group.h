#pragma once

#include "panels/controls/settings_group.h"

#include <QPointer>
#include <QWidget>

namespace quorvel {

class DropdownList;
class Preferences;
class Screens;
enum class UsualPlace;
template <typename V> class Dropdown;

// The Apps page's "Where things go" card: whether a send without a chosen destination
// goes to the AI app used last or to any app used last.
class UsualPlaceGroup final : public QWidget {
    Q_OBJECT
public:
    UsualPlaceGroup(Preferences& preferences, DropdownList& dropdowns, Screens& screens, QWidget* parent = nullptr);

    SettingsGroup* card() const { return group; }
    Dropdown<UsualPlace>* placeList() const { return list; }

private:
    void rebuild();

    Preferences& preferences;
    DropdownList& dropdowns;
    Screens& screens;
    QPointer<SettingsGroup> group;
    Dropdown<UsualPlace>* list = nullptr;
};

// The note of the card for the place chosen (English; the card translates it).
QString usualPlaceNote(UsualPlace place);

} // namespace quorvel
