#pragma once

#include "panels/controls/styled_button.h"
#include "sendlist/bar/bar_lists.h"

#include <functional>
#include <optional>

namespace quorvel {

class Screens;

// One of the bar's two dropdowns: a flat, outlined control of a fixed width showing
// [number cap] [icon] title … chevron. A click asks for its list beside where it lies on
// screen (none while it is not shown in a window).
class BarDropdown final : public StyledButton {
    Q_OBJECT
public:
    BarDropdown(BarDropdownFace face, const Screens& screens, std::function<void(std::optional<QRectF>)> open,
                QWidget* parent = nullptr);

    const BarDropdownFace& face() const { return shown; }
    void setFace(BarDropdownFace face);

protected:
    QSizeF labelSize() const override;
    void paintLabel(QPainter& painter, const QRectF& area, const ButtonLook& look) override;

private:
    BarDropdownFace shown;
    const Screens& screens;
};

} // namespace quorvel
