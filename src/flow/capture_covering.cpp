#include "flow/capture_covering.h"

#include "capture/main_thread.h"
#include "capture/text/redactor.h"
#include "flow/flow.h"

namespace quorvel {

void coverCapture(Redactor& redactor, QObject* owner, QPointer<Flow> flow, const Payload& payload,
                  std::function<void(const Payload&)> next)
{
    whenDone(redactor.redact(payload), owner, [flow, next = std::move(next)](Redaction redaction) {
        if (!flow)
            return;
        if (redaction.outcome == Redaction::Outcome::couldNotCheck)
            return flow->showCaptureFailed(redaction.failure->message);
        next(redaction.payload);
    });
}

} // namespace quorvel
