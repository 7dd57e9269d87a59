#include "services/feedback_ask.h"

#include "platform/defaults.h"

namespace quorvel {

namespace {

const QString pastesKey = QStringLiteral("feedback.pastes");
constexpr qint64 askAtPaste = 25;

} // namespace

bool feedbackShouldAsk(Defaults& defaults)
{
    const qint64 pastes = defaults.integer(pastesKey).value_or(0) + 1;
    defaults.set(pastesKey, pastes);
    return pastes == askAtPaste;
}

} // namespace quorvel
