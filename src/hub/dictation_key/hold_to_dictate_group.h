#pragma once

#include "hub/dictation_key/dictation_key_recorder.h"

#include "panels/controls/settings_group.h"

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace quorvel {

class DropdownControl;
class DropdownList;
class HoldToDictate;
class LineText;
class Screens;
template <typename V> class Dropdown;

// The Voice page's "Dictation key" card: how the key works, which key (picked from the
// list or recorded by pressing it) and how long it is held. While a key is recorded every
// key press of the application's windows comes here and nowhere else; hiding the card
// ends the recording and keeps the old key.
class HoldToDictateGroup final : public QWidget {
    Q_OBJECT
public:
    HoldToDictateGroup(Preferences& preferences, HoldToDictate& trigger, DropdownList& dropdowns, Screens& screens,
                       QWidget* parent = nullptr);
    ~HoldToDictateGroup() override;

    DictationKeyRecorder& recorder() { return model; }

    SettingsGroup* card() const { return group; }
    Dropdown<bool>* howItWorksList() const { return howList; }
    Dropdown<int>* keyList() const { return keys; }
    Dropdown<double>* holdForList() const { return holdFor; } // none while the key toggles
    LineText* keyText() const { return keyLine; }
    QAbstractButton* cancelButton() const { return cancel; } // only while recording
    QLabel* problemText() const { return problem; } // only while a key was refused

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void listen(bool on);
    QWidget* listRow(LineText* text, DropdownControl* list, QWidget* trailing = nullptr);

    Preferences& preferences;
    DictationKeyRecorder model;
    DropdownList& dropdowns;
    Screens& screens;
    QVBoxLayout* holder;
    bool filtering = false;
    bool hiding = false;
    bool stale = false; // changed while hidden
    QPointer<SettingsGroup> group;
    Dropdown<bool>* howList = nullptr;
    Dropdown<int>* keys = nullptr;
    Dropdown<double>* holdFor = nullptr;
    LineText* keyLine = nullptr;
    QAbstractButton* cancel = nullptr;
    QLabel* problem = nullptr;
};

} // namespace quorvel
