#pragma once

#include "panels/dropdown/dropdown_row.h"

#include <QList>
#include <QRectF>

namespace quorvel {

// The measures the list's height is made of, shared with the view that draws it.
namespace dropdownMeasure {
inline constexpr qreal padding = 6; // around the rows, on every side
inline constexpr qreal rowHeight = 28;
inline constexpr qreal dividerSpace = 4; // above and below a divider's 1-point line
} // namespace dropdownMeasure

// The height a row takes, its divider included.
qreal dropdownRowHeight(const DropdownRow& row);

// The list's natural height: its padding plus every row, with room for dividers.
qreal dropdownListHeight(const QList<DropdownRow>& rows);

// Where a list of the given natural size goes beside its control. Rectangles are in
// screen points with y growing upwards (a rectangle's y is its bottom edge): below the
// control when it fits, else above, else on the roomier side, shortened to fit.
QRectF dropdownListFrame(const QRectF& anchor, qreal width, qreal height, const QRectF& visibleFrame);

} // namespace quorvel
