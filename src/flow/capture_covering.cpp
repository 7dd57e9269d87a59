#include "flow/capture_covering.h"

#include "capture/text/redactor.h"
#include "flow/flow.h"

namespace quorvel {

void coverCapture(Redactor& redactor, QObject* owner, QPointer<Flow> flow, const Payload& payload,
                  std::function<void(const Payload&)> next)
{
    redactor.redact(payload).then(
        owner, [alive = QPointer<QObject>(owner), flow, next = std::move(next)](Redaction redaction) {
            if (!alive || !flow)
                return;
            if (redaction.outcome == Redaction::Outcome::couldNotCheck)
                return flow->showCaptureFailed(redaction.failure->message);
            next(redaction.payload);
        });
}

} // namespace quorvel
