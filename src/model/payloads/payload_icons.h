#pragma once

#include <QImage>
#include <QStringList>

namespace quorvel {

// The desktop's icon for one file, or the icon of several files together (also of none).
// Where the desktop's icon theme has none, a plain page, or a stack of pages, drawn here.
QImage fileIcon(const QStringList& paths);

} // namespace quorvel
