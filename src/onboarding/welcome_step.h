#pragma once

#include "model/settings/look_choices.h"
#include "onboarding/setup_context.h"

#include <QMap>
#include <QWidget>

namespace quorvel {

class OptionRow;
class PasteLoop;
class Split;

// The first step: the kinds of things the user will send, each stored at once, beside the
// paste loop. Continue waits until at least one is chosen.
class WelcomeStep final : public QWidget {
    Q_OBJECT
public:
    explicit WelcomeStep(const SetupContext& context, QWidget* parent = nullptr);

    Split& frame() const { return *split; }
    OptionRow* row(Feature feature) const { return rows.value(feature); }
    PasteLoop& pasteLoop() const { return *loop; }

private:
    void toggle(Feature feature);
    void showFeatures();

    Preferences& preferences;
    Split* split;
    PasteLoop* loop;
    QMap<Feature, OptionRow*> rows;
};

} // namespace quorvel
