#include "app_window.h"

#include <QtMath>

namespace quorvel {

bool isSameWindow(const AppWindow& first, const AppWindow& second)
{
    constexpr qreal tolerance = 3;
    const QRectF& a = first.frame;
    const QRectF& b = second.frame;
    const bool nearlySameFrame = qAbs(a.x() - b.x()) < tolerance && qAbs(a.y() - b.y()) < tolerance
                                 && qAbs(a.width() - b.width()) < tolerance
                                 && qAbs(a.height() - b.height()) < tolerance;
    return nearlySameFrame || first.title == second.title;
}

} // namespace quorvel
