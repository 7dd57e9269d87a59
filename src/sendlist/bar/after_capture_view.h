#pragma once

#include "model/custom_action.h"
#include "platform/color_scheme.h"
#include "sendlist/bar/after_choice.h"
#include "sendlist/bar/bar_content.h"
#include "sendlist/bar/bar_dropdown.h"

#include <QAbstractButton>
#include <QImage>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class DropdownList;
class PaletteModel;
class Preferences;
class Screens;
class TipCenter;

// The card shown after a capture when the user asked for more options: what was
// captured, where it goes, the steps that may come first (markup, a spoken comment,
// another capture, a saved prompt) and the ways out. It draws the send's model and
// reports every choice; its host handles the keys its caps announce, and the bar never
// closes itself.
class AfterCaptureView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardWidth = 520;

    struct Fields {
        std::shared_ptr<PaletteModel> model;
        std::optional<QImage> thumbnail;
        std::optional<QString> summary;
        bool canMarkUp = false;
        std::function<void(AfterChoice)> onChoice;
        // Saves this send as a workflow; none back means nine exist already. Unset: the
        // bar offers no saving.
        std::function<std::optional<CustomAction>()> onSave;
        qreal labelWidth = 56;
    };

    struct Services {
        Preferences& preferences;
        DropdownList& list;
        const Screens& screens;
        TipCenter& tips;
        ColorScheme scheme;
    };

    AfterCaptureView(Fields fields, Services services, QWidget* parent = nullptr);

    const std::shared_ptr<PaletteModel>& model() const { return data.model; }
    BarSections sections() const;
    QString sendTitle() const;
    const WorkflowSaveState& saveState() const { return saving; }

    // The two dropdowns; the prompt's is none while the Prompt row is not shown.
    BarDropdown* destinationDropdown() const { return destination; }
    BarDropdown* promptDropdown() const { return prompt; }
    // The button that reports `choice`; none when the bar does not show one.
    QAbstractButton* choiceButton(AfterChoice choice) const;
    QAbstractButton* saveButton() const { return saveControl; }

    // Runs the saving as the Save as workflow button does.
    void saveAsWorkflow();

private:
    void rebuild();
    QWidget* captureRow();
    QWidget* destinationRow();
    QWidget* addRow();
    QWidget* promptRow();
    QWidget* buttonRow();
    QWidget* rowLabel(const QString& english);
    QAbstractButton* flatButton(const QString& symbol, const QString& english, const QString& key, AfterChoice choice,
                                const QString& tipText);
    void report(AfterChoice choice);

    Fields data;
    Services services;
    WorkflowSaveState saving;
    QWidget* card = nullptr;
    QPointer<BarDropdown> destination;
    QPointer<BarDropdown> prompt;
    QPointer<QAbstractButton> saveControl;
    QMap<AfterChoice, QPointer<QAbstractButton>> choiceButtons;
};

} // namespace quorvel
