#include "services/feedback/feedback_model.h"

#include "services/build_facts.h"

namespace quorvel {

namespace {

constexpr qsizetype leastLength = 3;

} // namespace

FeedbackModel::FeedbackModel(feedback::Kind kind, QString details, QString email, QObject* parent)
    : QObject(parent)
    , selectedKind(kind)
    , address(std::move(email))
    , attach(kind == feedback::Kind::bug)
    , diagnostics(std::move(details))
{
}

template <typename T> void FeedbackModel::assign(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT changed();
}

void FeedbackModel::setKind(feedback::Kind kind)
{
    if (kind == selectedKind)
        return;
    selectedKind = kind;
    attach = kind == feedback::Kind::bug;
    Q_EMIT changed();
}

void FeedbackModel::setText(const QString& text)
{
    assign(message, text);
}

void FeedbackModel::setEmail(const QString& email)
{
    assign(address, email);
}

void FeedbackModel::setIncludeDetails(bool on)
{
    assign(attach, on);
}

void FeedbackModel::setShowDetails(bool on)
{
    assign(detailsShown, on);
}

void FeedbackModel::setSending(bool on)
{
    assign(isSending, on);
}

void FeedbackModel::setFailed(bool on)
{
    assign(hasFailed, on);
}

bool FeedbackModel::canSend() const
{
    return message.trimmed().size() >= leastLength && !isSending;
}

feedback::Report FeedbackModel::report() const
{
    feedback::Report report;
    report.kind = feedback::rawWord(selectedKind);
    report.text = message.trimmed();
    report.email = address.trimmed();
    report.version = versionText();
    if (attach)
        report.details = diagnostics;
    return report;
}

} // namespace quorvel
