#pragma once

#include "hub/prompts/prompts_model.h"
#include "panels/controls/settings_group.h"
#include "platform/color_scheme.h"

#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace quorvel {

class DropdownList;
class Preferences;
class PromptEditor;
class Screens;
class StyledButton;

// The "Your prompts" card of the General page: one editor per saved prompt, numbered as
// the Send list numbers them, and a row that adds prompts up to nine. Every keystroke is
// stored at once; there is nothing to save.
class PromptsGroup final : public QWidget {
    Q_OBJECT
public:
    PromptsGroup(Preferences& preferences, DropdownList& lists, Screens& screens, ColorScheme scheme,
                 QWidget* parent = nullptr);

    PromptsModel& model() { return promptsModel; }
    SettingsGroup* group() const { return card; }
    const QList<PromptEditor*>& editors() const { return promptEditors; }
    QLabel* hintLabel() const { return hint; }
    StyledButton* addButton() const { return add; }

private:
    // Makes the card afresh when prompts come or go or change places; otherwise shows
    // the stored values in the editors that are there, so typing keeps its place.
    void refresh();
    void rebuild();

    PromptsModel promptsModel;
    DropdownList& lists;
    Screens& screens;
    ColorScheme scheme;
    QVBoxLayout* layout;
    QPointer<SettingsGroup> card;
    QList<QUuid> shownIDs;
    QList<PromptEditor*> promptEditors;
    QLabel* hint = nullptr;
    StyledButton* add = nullptr;
};

} // namespace quorvel
