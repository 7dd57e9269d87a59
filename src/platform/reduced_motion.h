#pragma once

namespace quorvel {

// Whether the desktop asks applications to keep still: GNOME's "enable-animations" switched
// off (read from its settings wherever that schema is installed, whichever desktop runs).
// Where the desktop has no such setting, motion is not reduced. Read anew on every call.
bool desktopReducesMotion();

} // namespace quorvel
