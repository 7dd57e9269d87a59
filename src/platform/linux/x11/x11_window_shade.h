#pragma once

#include <QtGlobal>

class QWindow;

namespace quorvel {

// Has the X server darken, by `alpha` of black, what a window that Qt has just mapped
// covers, so that a window which shows the screen beneath it shaded is seen so at once,
// before its own first frame reaches the server; that frame then draws the same over it.
// Only where the window's pixels are the screen's: on X11 with nothing compositing, for a
// window made without a background of its own, as Qt makes them. Elsewhere it does nothing.
void shadeWhatTheWindowCovers(const QWindow& window, qreal alpha);

} // namespace quorvel
