#pragma once

#include <QFont>
#include <QString>

namespace quorvel {

// The width, rounded up, of `text` on one line in the system font of `size` and `weight`.
// Remembered for the life of the process, so that measuring a title again costs a look-up.
// Main thread only.
qreal measuredTextWidth(const QString& text, qreal size, QFont::Weight weight);

} // namespace quorvel
