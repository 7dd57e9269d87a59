#pragma once

#include "capture/concealed_texts.h"
#include "model/agents/agent_target.h"
#include "model/payloads/payload.h"
#include "platform/pasteboard.h"
#include "platform/scheduler.h"

#include <QDateTime>
#include <optional>
#include <vector>

namespace quorvel {

// A path as one shell word: in single quotes, an inner quote written as '\''.
QString shellQuoted(const QString& path);

// The clipboard items of a payload in the form its target takes: a terminal gets text a
// shell accepts (quoted paths, one line), anything else the picture, files or text itself.
// A picture for a terminal is saved in the handoffs folder under the payload's base name
// for `date`; nothing when that fails.
std::optional<Pasteboard::Contents> pasteboardItems(const Payload& payload, const std::optional<AgentTarget>& target,
                                                    const QDateTime& date);

// Whether a payload carries a secret: a text, or a link's address or title, that was taken
// from a private clipboard or looks private.
bool carriesSecret(const Payload& payload, const ConcealedTexts& concealedTexts);

// Puts deliveries on the clipboard. A secret is marked private for clipboard managers and
// taken off again a minute later, unless something else was copied meanwhile. Main thread.
class PasteboardWriter {
public:
    PasteboardWriter(Pasteboard& pasteboard, Scheduler& scheduler, const ConcealedTexts& concealedTexts);
    ~PasteboardWriter();
    PasteboardWriter(const PasteboardWriter&) = delete;
    PasteboardWriter& operator=(const PasteboardWriter&) = delete;

    // False, with nothing marked, when the items could not be made or the clipboard refused.
    bool writePasteboard(const Payload& payload, const std::optional<AgentTarget>& target);

private:
    Pasteboard& pasteboard;
    Scheduler& scheduler;
    const ConcealedTexts& concealedTexts;
    std::vector<Scheduler::TimerId> clears;
};

} // namespace quorvel
