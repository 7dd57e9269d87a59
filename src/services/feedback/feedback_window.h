#pragma once

#include "platform/color_scheme.h"
#include "services/feedback/feedback_report.h"
#include "services/feedback/feedback_sender.h"
#include "services/feedback/feedback_view.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

namespace quorvel {

class Defaults;
class FeedbackModel;
class Pasteboard;

// The one feedback window of the application: opens it (or brings the open one forward),
// sends its report and offers the report by mail when sending fails. A send outlives its
// window: its success still shows, and its failure says so with a way back to the draft.
class FeedbackWindow : public QObject {
    Q_OBJECT
public:
    struct Services {
        Defaults& defaults;
        feedback::FeedbackSender& sender;
        Pasteboard& pasteboard;
        QString supportAddress = {}; // empty: no mail fallback
        // The diagnostics text, made once each time a window opens.
        std::function<QString()> makeDiagnostics = {};
        std::function<ColorScheme()> scheme = {};
        // Hands a link to the desktop (the mail application takes "mailto:" links).
        std::function<void(const QUrl&)> openLink = {};
        // A plain message of the send flow that closes itself.
        std::function<void(const QString& title, const QString& message)> showResult = {};
        // A problem message of the send flow that stays, with one action.
        std::function<void(const QString& title, const QString& message, const QString& action,
                           std::function<void()> run)>
            showProblem = {};
    };

    explicit FeedbackWindow(Services services, QObject* parent = nullptr);
    ~FeedbackWindow() override;

    // Opens a window for `kind`, or brings the open one forward as it is.
    void show(feedback::Kind kind);
    // Sends the open form's report.
    void send();
    // Puts the details on the clipboard (when attached) and opens a mail to support.
    void emailInstead(const feedback::Report& report);
    void close();

    FeedbackView* window() const { return view; }
    FeedbackModel* model() const { return current.get(); }

private:
    void open(std::shared_ptr<FeedbackModel> model);
    void dropWindow();
    void finished(const std::shared_ptr<FeedbackModel>& model, std::optional<feedback::SendFailure> failure);

    Services services;
    QPointer<FeedbackView> view;
    std::shared_ptr<FeedbackModel> current;
};

} // namespace quorvel
