#include "platform/screens.h"

namespace quorvel {

ScreenInfo Screens::mainScreen() const
{
    const auto all = screens();
    return all.isEmpty() ? ScreenInfo{} : all.first();
}

QPointF flipped(QPointF point, qreal mainScreenHeight)
{
    return {point.x(), mainScreenHeight - point.y()};
}

QRectF flipped(const QRectF& rect, qreal mainScreenHeight)
{
    return {rect.x(), mainScreenHeight - rect.y() - rect.height(), rect.width(), rect.height()};
}

namespace {

qreal mainHeight(const Screens& screens)
{
    return screens.mainScreen().frame.height();
}

} // namespace

QPointF toQtGlobal(QPointF point, const Screens& screens)
{
    return flipped(point, mainHeight(screens));
}

QRectF toQtGlobal(const QRectF& rect, const Screens& screens)
{
    return flipped(rect, mainHeight(screens));
}

QPointF fromQtGlobal(QPointF point, const Screens& screens)
{
    return flipped(point, mainHeight(screens));
}

QRectF fromQtGlobal(const QRectF& rect, const Screens& screens)
{
    return flipped(rect, mainHeight(screens));
}

} // namespace quorvel
