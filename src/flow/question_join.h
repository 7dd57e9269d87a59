#pragma once

#include "model/payloads/payload.h"
#include "model/settings/capture_choices.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// How words go in under a capture: a question typed into a link, a saved prompt, the words
// spoken after the capture. Pure, so that every send joins them the same way.

// The present, non-empty texts, in order, with a blank line between them; none when none
// is left. Texts are taken as they are, untrimmed.
std::optional<QString> joinTexts(const QList<std::optional<QString>>& texts);

// A page as text: its title over its address, or the address alone without a title.
QString pageText(const Payload::Link& link);

// A question under a payload: inside a text or a page, which then go as one text; any other
// payload stays as it is and the question follows it as a text of its own.
struct JoinedQuestion {
    Payload payload;
    QList<Payload> followUps;
};
JoinedQuestion joinQuestion(const QString& question, const Payload& payload);

// Whether Return follows the paste of a send, by its fixed answer when it has one, else by
// the setting and whether the user flipped it for this capture.
bool returnFollowsPaste(const std::optional<bool>& sendOverride, AfterPaste afterPaste, bool sendFlipped);

// What the listening panel of a spoken follow-up says, localised.
struct FollowUpTexts {
    QString title;
    QString hint;
    QString button;
};
FollowUpTexts followUpTexts(const Payload& payload, bool returnFollows, bool toFolder);

} // namespace quorvel
