#pragma once

#include "panels/dropdown_row.h"

#include <QList>
#include <QRectF>

namespace quorvel {

// The list's natural height: its padding plus every row, with room for dividers.
qreal dropdownListHeight(const QList<DropdownRow>& rows);

// Where a list of the given natural size goes beside its control. Rectangles are in
// screen points with y growing upwards (a rectangle's y is its bottom edge): below the
// control when it fits, else above, else on the roomier side, shortened to fit.
QRectF dropdownListFrame(const QRectF& anchor, qreal width, qreal height, const QRectF& visibleFrame);

} // namespace quorvel
