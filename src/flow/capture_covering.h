#pragma once

#include "model/payloads/payload.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace quorvel {

class Flow;
class Redactor;

// Covers the private details of a captured picture when the user asked for it, then hands
// the picture on to `next` on the main thread. A picture that could not be checked is never
// sent as if it had been covered: the flow says why instead. Nothing happens when `owner`
// or the flow is gone by then.
void coverCapture(Redactor& redactor, QObject* owner, QPointer<Flow> flow, const Payload& payload,
                  std::function<void(const Payload&)> next);

} // namespace quorvel
