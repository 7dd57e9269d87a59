#pragma once

#include "model/settings/capture_choices.h"

#include <QString>
#include <optional>

namespace quorvel {

class AgentRegistry;
class AgentTargets;
class Preferences;

// What decides where a send goes when none is chosen.
struct UsualPlaceFacts {
    bool clipboardOnly = false;
    bool askWhereToSend = false;
    std::optional<QString> pinnedName; // a pinned destination that can be found
    UsualPlace usualPlace = UsualPlace::lastAI;
    std::optional<QString> usualTargetName; // where the usual place points now
};

UsualPlaceFacts currentUsualPlace(const Preferences& preferences, const AgentRegistry& registry,
                                  const AgentTargets& targets);

// The usual place in the same words wherever it is shown (the tray's "Send to:" row, the
// Apps page): "Clipboard Only", "Ask Each Time", the pinned destination, or the place word
// with the destination it points to now in brackets, as in "Last AI App (Claude in
// Firefox ESR)". Translated.
QString usualPlaceName(const UsualPlaceFacts& facts);

} // namespace quorvel
