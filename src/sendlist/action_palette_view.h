#pragma once

#include "model/app_action.h"
#include "model/custom_action.h"
#include "panels/controls/keycap.h"
#include "platform/color_scheme.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace quorvel {

class AgentTargets;
class PaletteModel;
class TipCenter;

// The Send list: where the send goes, the suggested action, the workflows, every offered
// action by group with its letter, and what waits on the stack. It draws one model and
// reports clicks; the keys are the session's, which changes the model this view follows.
// The cap beside the destination, named as the key that walks the stops is named everywhere.
KeycapFace destinationKeycap();

class ActionPaletteView final : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(AppAction action, bool moreOptions)> onRun;
        std::function<void()> onClose; // none: no close button
        std::function<void(const CustomAction& workflow)> onRunCustom;
    };

    struct Services {
        TipCenter& tips;
        AgentTargets& targets; // the apps workflows send to, and their icons
        QList<Prompt> prompts; // the saved prompts workflow summaries name
        ColorScheme scheme;
        std::optional<qreal> visibleHeight; // of the main screen, none without one
    };

    ActionPaletteView(std::shared_ptr<PaletteModel> model, Callbacks callbacks, const Services& services,
                      QWidget* parent = nullptr);
    ~ActionPaletteView() override;

    PaletteModel& model() const { return *shown; }
    // Whether the rows part stands in a scroll view.
    bool scrolls() const { return scrollArea != nullptr; }
    // The row widget of a row index; in the rows part unless `suggestedRow` asks for row 0
    // of the suggested section.
    QWidget* rowWidget(int row, bool suggestedRow = false) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void follow();
    void scrollToSelection();
    QStringList structureKey() const;
    QWidget* makeHeader();
    QWidget* makeDestination();
    QWidget* makeSuggested();
    QWidget* makeRows();
    QWidget* makeFooter();

    std::shared_ptr<PaletteModel> shown;
    Callbacks callbacks;
    Services services;
    QVBoxLayout* column = nullptr;
    QWidget* body = nullptr;
    QScrollArea* scrollArea = nullptr;
    QList<QWidget*> rowWidgets; // by row index, the rows part only
    QWidget* suggestedWidget = nullptr;
    QStringList builtFor;
};

} // namespace quorvel
