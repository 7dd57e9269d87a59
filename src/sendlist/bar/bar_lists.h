#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace quorvel {

class DropdownList;
class PaletteModel;

// One row of a list opened from the bar: what it shows, whether it holds the current
// value, and what choosing it does.
struct BarListRow {
    QString title;
    QImage icon; // null for none
    QString symbol; // a list symbol when there is no icon; empty for none
    bool checked = false;
    std::function<void()> action;
};

// The destinations, one row per stop entry in stop order; choosing one picks that stop.
QList<BarListRow> destinationRows(PaletteModel& model);
// "No prompt", then every saved prompt as "N   title"; choosing one sets the question.
QList<BarListRow> promptRows(PaletteModel& model);

// What one of the bar's two dropdowns shows.
struct BarDropdownFace {
    QImage icon;
    QString symbol;
    std::optional<int> number; // drawn first, as a lit key cap
    QString title;
    bool lit = false; // the title in the highlight colour
    qreal width = 0;
};

BarDropdownFace destinationFace(const PaletteModel& model);
BarDropdownFace promptFace(const PaletteModel& model);

// Opens the application's one list with `rows` beside `anchor` (screen points, y up), or
// beside the mouse pointer when the control is not on screen yet. Any open list closes
// first; with no rows nothing opens. A choice closes the list and then runs its action.
void openBarList(DropdownList& list, const QList<BarListRow>& rows, const std::optional<QRectF>& anchor, QWidget* owner,
                 QPointF mouse);

} // namespace quorvel
