#pragma once

#include "panels/controls/accessible_button.h"
#include "panels/controls/hover_button.h"
#include "panels/eased_progress.h"

class QSpacerItem;

namespace quorvel {

// An on/off setting as a row: its label, a flexible space and the switch. A click
// anywhere in the row, the label and the space included, toggles it.
class SwitchRow final : public HoverButton, public AccessibleButton {
    Q_OBJECT
public:
    // The label is shown as given; the caller translates it.
    explicit SwitchRow(const QString& label, QWidget* parent = nullptr);
    // A label of the caller's own making, as a title with a line of explanation.
    explicit SwitchRow(QWidget* label, QWidget* parent = nullptr);

    // Where the switch is drawn, in the row's coordinates.
    QRectF switchRect() const;
    // 0 with the knob at the left (off), 1 at the right (on); between while it slides.
    qreal knobPosition() const { return slide.value(); }
    qreal knobTarget() const { return slide.target(); }

    QString accessibleValue() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EasedProgress slide;
    QSpacerItem* switchItem;
};

} // namespace quorvel
