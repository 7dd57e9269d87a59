#pragma once

#include <QImage>
#include <QRect>

namespace quorvel {

// The frozen picture under the selector's shade, made in one pass over its pixels: black
// at `alpha` (0-255) laid over `picture` everywhere but `hole`, where black at `holeAlpha`
// lies, blended as a painter blends black over opaque pixels. `area` and `hole` are in the
// picture's pixels; the pixels of `area` are written to `target` moved by `offset`. Both
// images are opaque 32-bit (RGB32); `area` must lie within both.
void shadePicture(QImage& target, QPoint offset, const QImage& picture, const QRect& area, const QRect& hole, int alpha,
                  int holeAlpha);

} // namespace quorvel
