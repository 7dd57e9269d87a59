#pragma once

#include "services/feedback/feedback_report.h"

#include <QObject>
#include <QString>

namespace quorvel {

// The state of one feedback form: what the user chose and wrote, and where the send is.
class FeedbackModel : public QObject {
    Q_OBJECT
public:
    // `details` is the diagnostics text made when the form opened; it never changes.
    FeedbackModel(feedback::Kind kind, QString details, QString email, QObject* parent = nullptr);

    feedback::Kind kind() const { return selectedKind; }
    // A different kind also sets whether details are attached: on for a problem, off
    // otherwise, whatever the user had chosen.
    void setKind(feedback::Kind kind);

    QString text() const { return message; }
    void setText(const QString& text);
    QString email() const { return address; }
    void setEmail(const QString& email);
    bool includeDetails() const { return attach; }
    void setIncludeDetails(bool on);
    bool showDetails() const { return detailsShown; }
    void setShowDetails(bool on);
    bool sending() const { return isSending; }
    void setSending(bool on);
    bool failed() const { return hasFailed; }
    void setFailed(bool on);
    const QString& details() const { return diagnostics; }

    // At least three characters besides white space, and no send running.
    bool canSend() const;
    // The report of the form as it stands, with this build's version.
    feedback::Report report() const;

Q_SIGNALS:
    void changed();

private:
    template <typename T> void assign(T& field, const T& value);

    feedback::Kind selectedKind;
    QString message;
    QString address;
    bool attach;
    bool detailsShown = false;
    bool isSending = false;
    bool hasFailed = false;
    const QString diagnostics;
};

} // namespace quorvel
