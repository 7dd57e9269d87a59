#pragma once

#include "delivery/attachment_watch.h"
#include "platform/accessibility.h"

#include <QList>
#include <QString>
#include <optional>

namespace quorvel {

// The part of a web page around its focused box: the page's elements in the order a walk
// from the page's end meets them, so that the box's own surroundings come first (chat pages
// keep their box at the bottom). A long page is walked only so far.
struct PageSurroundings {
    bool inPage = false; // false for a box that is no part of a web page
    QList<AXElement> elements;
    bool complete = true; // the walk reached every element of the page
};

// What a paste can be seen to change in the application in front: the text of its focused
// element, the attachments around it and, in a web page, the page around it; read over
// accessibility. Each is none when it could not be read.
struct BoxContents {
    std::optional<QString> text; // none when the focused element gives no text
    std::optional<AttachmentWatch::Snapshot> attachments;
    std::optional<PageSurroundings> page;
};

// Blocks while it walks the tree; safe from any thread.
BoxContents readBoxContents(Accessibility& accessibility, AttachmentWatch& watch, qint32 processIdentifier);

enum class Arrival {
    arrived, // the text changed, an attachment or anything else near the box appeared
    notTaken, // everything around the box was read both times and nothing changed
    unclear, // something could not be read or compared
};

// What the two reads, one before the paste and one after it, tell of the paste.
Arrival pasteArrival(const BoxContents& before, const BoxContents& after);

} // namespace quorvel
