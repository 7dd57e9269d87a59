#include "model/agents/app_window.h"

#include <cmath>

namespace quorvel {

bool operator==(const AppWindow& a, const AppWindow& b)
{
    // QRectF's own == is fuzzy; a window value compares its frame exactly.
    return a.title == b.title && a.frame.x() == b.frame.x() && a.frame.y() == b.frame.y() &&
        a.frame.width() == b.frame.width() && a.frame.height() == b.frame.height();
}

bool AppWindow::isSame(const AppWindow& other) const
{
    const QRectF mine = frame.normalized();
    const QRectF theirs = other.frame.normalized();
    const auto near = [](qreal a, qreal b) { return std::abs(a - b) < 3.0; };
    if (near(mine.left(), theirs.left()) && near(mine.top(), theirs.top()) && near(mine.width(), theirs.width()) &&
        near(mine.height(), theirs.height()))
        return true;
    return title == other.title;
}

} // namespace quorvel
