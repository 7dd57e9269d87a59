#pragma once

namespace quorvel {

// Hands the X server the last frame of every window this process shows, and returns once
// the server has drawn it and every request sent before: a picture of the screen taken
// next then shows these windows whole, also where one of this process's windows has just
// closed over them and the window beneath has not yet come to draw itself again. Only on
// X11; elsewhere it does nothing. Main thread.
void drawShownWindowsNow();

} // namespace quorvel
