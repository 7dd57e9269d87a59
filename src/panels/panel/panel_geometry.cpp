#include "panels/panel/panel_geometry.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

// Panels keep this far from the bottom and top of the visible frame.
constexpr qreal screenMargin = 8;

// Edges by coordinate: with y growing upwards, QRectF's top() is the bottom edge.
qreal minX(const QRectF& rect)
{
    return rect.x();
}
qreal maxX(const QRectF& rect)
{
    return rect.x() + rect.width();
}
qreal minY(const QRectF& rect)
{
    return rect.y();
}
qreal maxY(const QRectF& rect)
{
    return rect.y() + rect.height();
}
qreal midX(const QRectF& rect)
{
    return rect.x() + rect.width() / 2;
}
qreal midY(const QRectF& rect)
{
    return rect.y() + rect.height() / 2;
}

// Corner placements keep this far from the side edges, the top and the bottom.
constexpr qreal sideInset = 16;
constexpr qreal topInset = 12;
constexpr qreal bottomInset = 20;

QPointF topRightOrigin(QSizeF size, const QRectF& visible)
{
    return {maxX(visible) - size.width() - sideInset, maxY(visible) - size.height() - topInset};
}

QPointF bottomRightOrigin(QSizeF size, const QRectF& visible)
{
    return {maxX(visible) - size.width() - sideInset, minY(visible) + bottomInset};
}

qreal area(const QRectF& rect)
{
    return rect.isEmpty() ? 0 : rect.width() * rect.height();
}

} // namespace

bool frameHoldsPoint(const QRectF& frame, QPointF point)
{
    return point.x() >= minX(frame) && point.x() < maxX(frame) && point.y() >= minY(frame) && point.y() < maxY(frame);
}

std::optional<ScreenInfo> screenAt(QPointF point, const Screens& screens)
{
    const QList<ScreenInfo> all = screens.screens();
    for (const ScreenInfo& screen : all)
        if (frameHoldsPoint(screen.frame, point))
            return screen;
    return all.isEmpty() ? std::nullopt : std::optional(all.first());
}

std::optional<ScreenInfo> screenUnderMouse(const Screens& screens)
{
    return screenAt(screens.mouseLocation(), screens);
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

QPointF centeredOrigin(QSizeF size, const QRectF& visible)
{
    return {midX(visible) - size.width() / 2, midY(visible) - size.height() / 2 + 0.1 * visible.height()};
}

QPointF cornerOrigin(PanelCorner corner, QSizeF size, const QRectF& visible)
{
    switch (corner) {
    case PanelCorner::bottomCenter:
        return {midX(visible) - size.width() / 2, minY(visible) + bottomInset};
    case PanelCorner::topLeft:
        return {minX(visible) + sideInset, maxY(visible) - size.height() - topInset};
    case PanelCorner::topRight:
        return topRightOrigin(size, visible);
    case PanelCorner::bottomLeft:
        return {minX(visible) + sideInset, minY(visible) + bottomInset};
    case PanelCorner::bottomRight:
        return bottomRightOrigin(size, visible);
    }
    Q_UNREACHABLE();
}

QPointF rightEdgeOrigin(PanelCorner preferred, QSizeF size, const QRectF& visible)
{
    const bool othersAtTheTop = preferred == PanelCorner::topRight || preferred == PanelCorner::topLeft;
    return othersAtTheTop ? bottomRightOrigin(size, visible) : topRightOrigin(size, visible);
}

QPointF belowAreaOrigin(const QRectF& area, QSizeF size, const QRectF& visible)
{
    constexpr qreal gap = 10;
    qreal x = midX(area) - size.width() / 2;
    if (x <= minX(visible) + screenMargin)
        x = minX(visible) + screenMargin;
    x = std::min(x, maxX(visible) - size.width() - screenMargin);

    qreal y = minY(area) - size.height() - gap;
    if (y < minY(visible) + screenMargin)
        y = maxY(area) + gap;
    if (y + size.height() > maxY(visible) - screenMargin)
        y = std::max(minY(area) + 12, minY(visible) + screenMargin);
    return {x, y};
}

std::optional<ScreenInfo> screenMeeting(const QRectF& area, const Screens& screens)
{
    const QList<ScreenInfo> all = screens.screens();
    for (const ScreenInfo& screen : all)
        if (screen.frame.intersects(area))
            return screen;
    return all.isEmpty() ? std::nullopt : std::optional(all.first());
}

QPointF tipOrigin(QPointF pointer, QSizeF size, const QRectF& visible)
{
    constexpr qreal edgeGap = 6;
    qreal x = pointer.x() + 12;
    if (x + size.width() > maxX(visible) - edgeGap)
        x = maxX(visible) - size.width() - edgeGap;
    qreal y = pointer.y() - size.height() - 16;
    if (y < minY(visible) + edgeGap)
        y = pointer.y() + 20;
    return {x, y};
}

} // namespace quorvel
