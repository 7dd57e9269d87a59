#pragma once

#include "platform/color_scheme.h"
#include "platform/scheduler.h"
#include "review/page/long_shot_model.h"
#include "review/progress_spinner.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;

namespace quorvel {

class KeyHints;
class StyledButton;

// The panel shown while a whole page is taken: a spinner, "Taking the whole page", the
// stage reached, the Esc hint and a Stop button; at the cut stage an arrow to a line
// instead of the spinner, and neither hint nor button. It draws no background of its own.
class LongShotView final : public QWidget {
    Q_OBJECT
public:
    // `scheme` is the panel's; the texts take its colours.
    LongShotView(LongShotModel* model, std::function<void()> onStop, Scheduler& scheduler, ColorScheme scheme,
                 QWidget* parent = nullptr);

    QLabel* stageLabel() const { return line; }
    ProgressSpinner* spinner() const { return turning; }
    QWidget* cutSymbol() const { return arrow; }
    KeyHints* hints() const { return keys; }
    StyledButton* stopButton() const { return stop; }

private:
    void modelChanged();

    QPointer<LongShotModel> model;
    std::function<void()> onStop;
    ProgressSpinner* turning;
    QWidget* arrow;
    QLabel* line;
    KeyHints* keys;
    StyledButton* stop;
};

} // namespace quorvel
