#include "services/feedback/feedback_sender.h"

#include "platform/main_queue.h"
#include "services/json_poster.h"
#include "services/usage_notes.h"

namespace quorvel::feedback {

FeedbackSender::FeedbackSender(JsonPoster& poster, UsageNotes& usage, std::optional<QUrl> endpoint,
                               std::chrono::milliseconds timeout)
    : poster(poster)
    , usage(usage)
    , endpoint(std::move(endpoint))
    , timeout(timeout)
{
}

void FeedbackSender::send(const Report& report, const QObject* context, Done done)
{
    const QPointer<const QObject> receiver(context);
    auto finish = [receiver, done = std::move(done)](std::optional<SendFailure> failure) {
        performOnMainRunLoop([receiver, done, failure] {
            if (receiver)
                done(failure);
        });
    };
    if (!endpoint) {
        finish(SendFailure::noService);
        return;
    }
    poster.post(*endpoint, report.toJson(), timeout,
                [&usage = usage, kind = report.kind, finish](const JsonPoster::Outcome& outcome) {
                    if (outcome.status == 200) {
                        usage.track(QStringLiteral("feedback_sent"), {{QStringLiteral("kind"), kind}});
                        finish(std::nullopt);
                    } else {
                        finish(outcome.status ? SendFailure::notSent : SendFailure::transport);
                    }
                });
}

} // namespace quorvel::feedback
