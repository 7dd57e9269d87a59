#pragma once

#include "onboarding/setup_context.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace quorvel {

// The root of the setup window: the view of the current step on the paper, made afresh
// each time the step changes.
class OnboardingView final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize contentSize{1040, 680};

    // `context` makes the context of each new step view, with the desktop's reduce-motion
    // setting of that moment.
    using ContextMaker = std::function<SetupContext()>;

    OnboardingView(OnboardingModel& model, ContextMaker context, QWidget* parent = nullptr);

    QWidget* stepView() const { return shown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showStep();

    OnboardingModel& model;
    ContextMaker makeContext;
    QPointer<QWidget> shown;
};

} // namespace quorvel
