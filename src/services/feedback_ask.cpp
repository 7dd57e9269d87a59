#include "services/feedback_ask.h"

#include "platform/defaults.h"

namespace quorvel {

namespace {

const QString pastesKey = QStringLiteral("feedback.pastes");
const QString askedKey = QStringLiteral("feedback.asked");
constexpr qint64 askAtPaste = 25;

} // namespace

bool feedbackShouldAsk(Defaults& defaults)
{
    // Once asked, counting stops for good.
    if (defaults.boolean(askedKey).value_or(false))
        return false;
    const qint64 pastes = defaults.integer(pastesKey).value_or(0) + 1;
    defaults.set(pastesKey, pastes);
    if (pastes < askAtPaste)
        return false;
    defaults.set(askedKey, true);
    return true;
}

} // namespace quorvel
