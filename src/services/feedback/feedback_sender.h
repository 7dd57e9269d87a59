#pragma once

#include "services/feedback/feedback_report.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

namespace quorvel {

class JsonPoster;
class UsageNotes;

namespace feedback {

// Why a report did not go.
enum class SendFailure {
    notSent, // the service answered, but not with 200
    transport, // no answer: no connection, refused, timed out
    noService, // this build has no feedback address
};

// Sends reports to the feedback service. Only an answer of 200 counts as sent; it is
// then noted in the usage notes as "feedback_sent" with the report's kind.
class FeedbackSender {
public:
    static constexpr std::chrono::milliseconds defaultTimeout = std::chrono::seconds(30);

    // `endpoint` none: this build sends no reports.
    FeedbackSender(JsonPoster& poster, UsageNotes& usage, std::optional<QUrl> endpoint,
                   std::chrono::milliseconds timeout = defaultTimeout);

    bool hasService() const { return endpoint.has_value(); }

    // Runs `done` on the main thread with none when the report was accepted, else the
    // failure; never inline. Dropped when `context` is gone by then.
    using Done = std::function<void(std::optional<SendFailure>)>;
    void send(const Report& report, const QObject* context, Done done);

private:
    JsonPoster& poster;
    UsageNotes& usage;
    std::optional<QUrl> endpoint;
    std::chrono::milliseconds timeout;
};

} // namespace feedback
} // namespace quorvel
