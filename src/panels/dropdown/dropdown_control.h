#pragma once

#include "panels/controls/accessible_button.h"
#include "panels/controls/styled_button.h"
#include "panels/dropdown/dropdown_row.h"

#include <QList>

#include <optional>

namespace quorvel {

class DropdownList;
class Screens;

// A button in the secondary look with a chevron that opens the application's popup list
// right under (or over) itself. Subclasses say what the list holds and what a choice does.
class DropdownControl : public StyledButton, public AccessibleButton {
    Q_OBJECT
public:
    // Opens the list, unless the control is disabled or not on screen.
    void openList();

protected:
    DropdownControl(DropdownList& list, Screens& screens, QWidget* parent);

    virtual QList<DropdownRow> listRows() const = 0;
    virtual std::optional<int> selectedRow() const = 0;
    // Runs after the list has closed, with an index inside the rows.
    virtual void rowChosen(int index) = 0;

    // Draws [icon or symbol] title … chevron in `area`, the title cut off at its end.
    void paintLine(QPainter& painter, const QRectF& area, const ButtonLook& look, const DropdownRow* lead,
                   const QString& title);
    // The width of that line's own parts besides the title.
    static qreal lineExtras(bool withLead, bool withSpace);

private:
    DropdownList& list;
    Screens& screens;
};

} // namespace quorvel
