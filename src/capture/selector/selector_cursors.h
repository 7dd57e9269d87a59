#pragma once

#include <QCursor>

namespace quorvel {

// The selector's pixel-art pointers, made once: a crosshair for areas, a camera for windows.
const QCursor& areaCursor();
const QCursor& windowCursor();

} // namespace quorvel
