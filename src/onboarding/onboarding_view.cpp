#include "onboarding/onboarding_view.h"

#include "onboarding/agent_step.h"
#include "onboarding/done_step.h"
#include "onboarding/look_step.h"
#include "onboarding/onboarding_model.h"
#include "onboarding/permissions_step.h"
#include "onboarding/practice_step.h"
#include "onboarding/setup_frame.h"
#include "onboarding/setup_style.h"
#include "onboarding/welcome_step.h"

#include <QPainter>
#include <QVBoxLayout>

namespace quorvel {

namespace {

QWidget* makeStepView(OnboardingStep step, const SetupContext& context)
{
    switch (step) {
    case OnboardingStep::welcome:
        return new WelcomeStep(context);
    case OnboardingStep::done:
        return new DoneStep(context);
    case OnboardingStep::agent:
        return new AgentStep(context);
    case OnboardingStep::permissions:
        return new PermissionsStep(context);
    case OnboardingStep::practice:
        return new PracticeStep(context);
    case OnboardingStep::look:
        return new LookStep(context);
    }
    return nullptr;
}

} // namespace

OnboardingView::OnboardingView(OnboardingModel& model, ContextMaker context, QWidget* parent)
    : QWidget(parent)
    , model(model)
    , makeContext(std::move(context))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    showStep();
    connect(&model, &OnboardingModel::stepChanged, this, &OnboardingView::showStep);
}

void OnboardingView::showStep()
{
    // The old step may be the one whose button asked for the move: it goes once that
    // click is over.
    if (shown) {
        shown->hide();
        shown->deleteLater();
    }
    shown = makeStepView(model.step(), makeContext());
    if (shown)
        layout()->addWidget(shown);
    // Return reaches the new step's frame.
    if (auto* frame = shown ? shown->findChild<Split*>() : nullptr)
        frame->setFocus();
    else if (auto* ownFrame = qobject_cast<Split*>(shown))
        ownFrame->setFocus();
}

void OnboardingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), setupColor::paper());
}

} // namespace quorvel
