#pragma once

#include "delivery/attachment_watch.h"
#include "platform/accessibility.h"

#include <QString>
#include <optional>

namespace quorvel {

// What a paste can be seen to change in the application in front: the text of its focused
// element and the attachments around it, read over accessibility.
struct BoxContents {
    std::optional<QString> text; // none when the focused element gives no text
    std::optional<AttachmentWatch::Snapshot> attachments;
};

// Blocks while it walks the tree; safe from any thread.
BoxContents readBoxContents(Accessibility& accessibility, AttachmentWatch& watch, qint32 processIdentifier);

// Whether a paste visibly arrived between the two reads: true when the text changed or an
// attachment was added; false when the text was read both times and nothing changed; none
// when it cannot be told, and the paste is taken on trust.
std::optional<bool> pasteArrived(const BoxContents& before, const BoxContents& after);

} // namespace quorvel
