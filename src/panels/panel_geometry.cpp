#include "panel_geometry.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

// Panels keep this far from the bottom and top of the visible frame.
constexpr qreal screenMargin = 8;

// Edges by coordinate: with y growing upwards, QRectF's top() is the bottom edge.
qreal minX(const QRectF& rect) { return rect.x(); }
qreal maxX(const QRectF& rect) { return rect.x() + rect.width(); }
qreal minY(const QRectF& rect) { return rect.y(); }
qreal maxY(const QRectF& rect) { return rect.y() + rect.height(); }
qreal midX(const QRectF& rect) { return rect.x() + rect.width() / 2; }

qreal area(const QRectF& rect)
{
    return rect.isEmpty() ? 0 : rect.width() * rect.height();
}

} // namespace

bool frameHoldsPoint(const QRectF& frame, QPointF point)
{
    return point.x() >= minX(frame) && point.x() < maxX(frame) && point.y() >= minY(frame) &&
           point.y() < maxY(frame);
}

std::optional<ScreenInfo> screenUnderMouse(const Screens& screens)
{
    const QList<ScreenInfo> all = screens.screens();
    const QPointF mouse = screens.mouseLocation();
    for (const ScreenInfo& screen : all)
        if (frameHoldsPoint(screen.frame, mouse))
            return screen;
    return all.isEmpty() ? std::nullopt : std::optional(all.first());
}

std::optional<ScreenInfo> screenOfFrame(const QRectF& frame, const Screens& screens)
{
    std::optional<ScreenInfo> best;
    qreal bestArea = 0;
    for (const ScreenInfo& screen : screens.screens()) {
        const qreal shared = area(screen.frame.intersected(frame));
        if (shared > bestArea) {
            best = screen;
            bestArea = shared;
        }
    }
    return best;
}

std::optional<QRectF> refittedFrame(const QRectF& frame, QSizeF fitting, std::optional<QRectF> visibleFrame)
{
    const qreal width = fitting.width();
    const qreal height = fitting.height();
    if (std::abs(frame.height() - height) <= 0.5 && std::abs(frame.width() - width) <= 0.5)
        return std::nullopt;
    const qreal x = midX(frame) - width / 2;
    qreal y = maxY(frame) - height;
    if (visibleFrame && y < minY(*visibleFrame) + screenMargin)
        y = std::min(maxY(*visibleFrame) - screenMargin - height, minY(*visibleFrame) + screenMargin);
    return QRectF(x, y, width, height);
}

} // namespace quorvel
