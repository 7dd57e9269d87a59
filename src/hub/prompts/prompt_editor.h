#pragma once

#include "model/prompt.h"
#include "panels/dropdown/dropdown.h"
#include "platform/color_scheme.h"

#include <QWidget>

class QHBoxLayout;
class QLineEdit;
class QTextEdit;

namespace quorvel {

class DropdownList;
class Keycap;
class PromptsModel;
class Screens;
class HubSymbolButton;

// One prompt of the prompts card: its number, name and delete button, its text, and the
// kind of send it goes in with every time.
class PromptEditor final : public QWidget {
    Q_OBJECT
public:
    using AddToChoice = Dropdown<std::optional<AppAction>>;

    PromptEditor(PromptsModel& model, const Prompt& prompt, DropdownList& lists, Screens& screens, ColorScheme scheme,
                 QWidget* parent = nullptr);

    const QUuid& id() const { return promptID; }
    // Shows the stored prompt; a field keeps its cursor while its text is the same.
    void showPrompt(const Prompt& prompt, const QString& number);

    Keycap* numberCap() const { return cap; }
    QLineEdit* nameField() const { return name; }
    QTextEdit* textField() const { return text; }
    HubSymbolButton* deleteButton() const { return remove; }
    AddToChoice* addToChoice() const { return addTo; }

private:
    void fitText();

    PromptsModel& model;
    QUuid promptID;
    QHBoxLayout* header;
    Keycap* cap;
    QLineEdit* name;
    HubSymbolButton* remove;
    QTextEdit* text;
    AddToChoice* addTo;
    bool showingStored = false;
};

} // namespace quorvel
