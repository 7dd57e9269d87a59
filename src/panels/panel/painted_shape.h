#pragma once

#include <QRegion>

#include <functional>

class QImage;
class QWidget;

namespace quorvel {

// The pixels of `picture` that are at least half opaque.
QRegion paintedRegion(const QImage& picture);

// Keeps the translucent `window` cut to what it paints (an X shape) while its translucent
// pixels are not blended with the screen: without a compositing manager they would show
// black, so rounded corners show the screen instead. While they are blended the window
// stays whole and its edges smooth. The shape is taken again whenever the window shows and
// whenever `content` (the widget that paints it, the window itself when none) changes size.
void keepPaintedShape(QWidget* window, QWidget* content = nullptr, std::function<bool()> translucencyBlends = nullptr);

} // namespace quorvel
