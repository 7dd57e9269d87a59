#pragma once

namespace quorvel {

// Whether the windows Qt shows are blended with what lies beneath them where they are
// translucent: on X11 only while a compositing manager owns the screen's "_NET_WM_CM_Sn"
// selection (asked over Qt's own connection); any other platform blends or draws nowhere.
bool qtWindowsBlendTranslucency();

} // namespace quorvel
