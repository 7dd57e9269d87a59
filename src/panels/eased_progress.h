#pragma once

#include <QVariantAnimation>

#include <chrono>
#include <functional>

class QWidget;

namespace quorvel {

// A progress from 0 to 1 that eases out towards its target and redraws its widget on
// every step: the pointer arriving on a button, a switch's knob sliding over.
class EasedProgress {
public:
    EasedProgress(QWidget* owner, std::chrono::milliseconds duration);

    void moveTo(qreal target);
    // Without animation, as for a state the widget starts in.
    void jumpTo(qreal target);
    qreal value() const { return current; }
    // Runs on every step, after the widget was asked to redraw.
    void setOnStep(std::function<void()> step) { onStep = std::move(step); }
    qreal target() const { return goal; }

private:
    QWidget* owner;
    QVariantAnimation animation;
    qreal current = 0;
    qreal goal = 0;
    std::function<void()> onStep;
};

} // namespace quorvel
