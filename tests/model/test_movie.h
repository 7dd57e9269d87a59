#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace quorvel::test {

// Encodes `frames` (all of one even size) into a small MPEG-4 movie at `path`, shown at
// `framesPerSecond`; `clockwiseTurn` (0, 90, 180 or 270) is stored as the display matrix
// that asks players to turn the picture, as phones record it. False when it fails.
bool writeTestMovie(const QString& path, const QList<QImage>& frames, int framesPerSecond, int clockwiseTurn = 0);

} // namespace quorvel::test
