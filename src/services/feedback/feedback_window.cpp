#include "services/feedback/feedback_window.h"

#include "model/localized_text.h"
#include "platform/defaults.h"
#include "platform/pasteboard.h"
#include "services/feedback/feedback_model.h"
#include "services/feedback/feedback_view.h"

#include <QApplication>
#include <QScreen>

namespace quorvel {

namespace {

const QString emailKey = QStringLiteral("feedback.email");

} // namespace

FeedbackWindow::FeedbackWindow(Services services, QObject* parent)
    : QObject(parent)
    , services(std::move(services))
{
}

FeedbackWindow::~FeedbackWindow()
{
    delete view;
}

void FeedbackWindow::show(feedback::Kind kind)
{
    if (!view)
        open(std::make_shared<FeedbackModel>(kind, services.makeDiagnostics ? services.makeDiagnostics() : QString(),
                                             services.defaults.text(emailKey).value_or(QString())));
    view->show();
    view->raise();
    view->activateWindow();
}

void FeedbackWindow::open(std::shared_ptr<FeedbackModel> model)
{
    current = std::move(model);
    FeedbackView::Setup setup;
    setup.scheme = services.scheme ? services.scheme() : ColorScheme::light;
    setup.supportAddress = services.supportAddress;
    setup.canSendReports = services.sender.hasService();
    view = new FeedbackView(current, setup);
    view->setAttribute(Qt::WA_DeleteOnClose);
    connect(view, &FeedbackView::sendRequested, this, &FeedbackWindow::send);
    connect(view, &FeedbackView::cancelRequested, this, &FeedbackWindow::close);
    connect(view, &FeedbackView::mailRequested, this, [this] {
        if (current)
            emailInstead(current->report());
    });
    connect(view, &FeedbackView::closed, this, &FeedbackWindow::dropWindow);
    view->adjustSize();
    if (const auto* screen = QGuiApplication::primaryScreen())
        view->move(screen->availableGeometry().center() - view->rect().center());
}

void FeedbackWindow::close()
{
    if (view)
        view->close();
}

void FeedbackWindow::dropWindow()
{
    // The model goes with its window; a send still running keeps its own hold on it.
    view = nullptr;
    current.reset();
}

void FeedbackWindow::send()
{
    if (!current || !current->canSend())
        return;
    const std::shared_ptr<FeedbackModel> model = current;
    const feedback::Report report = model->report();
    services.defaults.set(emailKey, report.email);
    model->setSending(true);
    model->setFailed(false);
    services.sender.send(report, this,
                         [this, model](std::optional<feedback::SendFailure> failure) { finished(model, failure); });
}

void FeedbackWindow::finished(const std::shared_ptr<FeedbackModel>& model, std::optional<feedback::SendFailure> failure)
{
    const bool ownsWindow = current == model;
    if (!failure) {
        // Only the window that sent closes: one opened since holds another draft.
        if (ownsWindow)
            close();
        const QString email = model->report().email;
        if (services.showResult)
            services.showResult(QStringLiteral("Sent to support"),
                                email.isEmpty() ? QStringLiteral("Thanks for taking the time.")
                                                : localizedFormat(QStringLiteral("We'll reply to %@."), {email}));
        return;
    }
    model->setSending(false);
    model->setFailed(true);
    if (ownsWindow || !services.showProblem)
        return;
    // Its window was closed meanwhile: the report is not lost without a word.
    services.showProblem(QStringLiteral("Couldn't send your feedback"),
                         QStringLiteral("Check your connection and try again."), QStringLiteral("Open the draft"),
                         [this, model] {
                             if (view) {
                                 view->raise();
                                 view->activateWindow();
                                 return;
                             }
                             open(model);
                             view->show();
                             view->raise();
                             view->activateWindow();
                         });
}

void FeedbackWindow::emailInstead(const feedback::Report& report)
{
    if (report.details)
        services.pasteboard.write({{Pasteboard::textType, report.details->toUtf8()}});
    const auto link = feedback::mailLink(report, services.supportAddress, report.details.has_value());
    if (link && services.openLink)
        services.openLink(*link);
}

} // namespace quorvel
