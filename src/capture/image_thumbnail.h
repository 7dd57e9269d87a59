#pragma once

#include <QByteArray>
#include <QImage>

namespace quorvel {

// The picture in `data`, upright as the file asks, scaled down so that its longer side
// is at most `maxPixelSize` pixels; smaller pictures keep their size. Falls back to the
// whole picture when no smaller one can be made; a null image when `data` is no picture.
// Pure; safe on any thread.
QImage makeThumbnail(const QByteArray& data, int maxPixelSize);

} // namespace quorvel
