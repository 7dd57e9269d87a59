#pragma once

class QScrollArea;

namespace quorvel {

// Gives a scroll area a thin vertical scroll bar without arrows, its handle in the ink of
// the area's look. Call once the area lies in its window, where its look is known.
void useQuietScrollBar(QScrollArea& area);

} // namespace quorvel
