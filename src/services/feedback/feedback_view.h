#pragma once

#include "platform/color_scheme.h"
#include "services/feedback/feedback_report.h"

#include <QMap>
#include <QWidget>

#include <memory>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;

namespace quorvel {

class FeedbackModel;
class StyledButton;
class SwitchRow;

// The feedback window: the kind, the message, the e-mail address, the details to attach,
// the failure with its mail fallback, and Cancel and Send. It shows its model and hands
// every edit back to it; sending, cancelling and mailing go to the window's owner.
class FeedbackView : public QWidget {
    Q_OBJECT
public:
    static constexpr int formWidth = 560;

    struct Setup {
        ColorScheme scheme = ColorScheme::light;
        QString supportAddress; // empty: no mail fallback and no "Goes to" line
        bool canSendReports = true; // false: this build has no feedback service
    };

    // The view keeps the model alive for as long as it lives.
    FeedbackView(std::shared_ptr<FeedbackModel> model, Setup setup, QWidget* parent = nullptr);

    // The parts the tests look at.
    QAbstractButton* kindButton(feedback::Kind kind) const { return kindButtons.value(kind); }
    QPlainTextEdit* messageBox() const { return message; }
    QLineEdit* emailField() const { return email; }
    SwitchRow* detailsSwitch() const { return attach; }
    StyledButton* detailsToggle() const { return toggleDetails; }
    QLabel* detailsText() const { return details; }
    QWidget* failureRow() const { return failure; }
    QLabel* failureText() const { return failureLabel; }
    StyledButton* mailButton() const { return mail; }
    StyledButton* sendButton() const { return send; }
    StyledButton* cancelButton() const { return cancel; }

Q_SIGNALS:
    void sendRequested();
    void cancelRequested();
    void mailRequested();
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();
    void fitHeight();

    std::shared_ptr<FeedbackModel> model;
    Setup setup;
    QMap<feedback::Kind, QAbstractButton*> kindButtons;
    QPlainTextEdit* message;
    QLineEdit* email;
    SwitchRow* attach;
    StyledButton* toggleDetails;
    QWidget* detailsArea;
    QScrollArea* detailsScroller;
    QLabel* details;
    QWidget* failure;
    QLabel* failureLabel;
    StyledButton* mail;
    StyledButton* cancel;
    StyledButton* send;
};

} // namespace quorvel
