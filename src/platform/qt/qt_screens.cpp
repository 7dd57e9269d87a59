#include "platform/qt/qt_screens.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace quorvel {

QList<ScreenInfo> QtScreens::screens() const
{
    QList<QScreen*> all = QGuiApplication::screens();
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return {};
    all.removeAll(primary);
    all.prepend(primary);
    const qreal mainHeight = primary->geometry().height();
    QList<ScreenInfo> result;
    for (const QScreen* screen : all)
        result.append({screen->name(), flipped(screen->geometry(), mainHeight),
                       flipped(screen->availableGeometry(), mainHeight), screen->devicePixelRatio()});
    return result;
}

QPointF QtScreens::mouseLocation() const
{
    return fromQtGlobal(QPointF(QCursor::pos()), *this);
}

} // namespace quorvel
