#pragma once

#include <QAbstractButton>

namespace quorvel {

// A button whose look changes at once, without animation, while the pointer is over it.
class HoverButton : public QAbstractButton {
    Q_OBJECT
public:
    using QAbstractButton::QAbstractButton;

    bool isHovered() const { return hovering; }

protected:
    // Runs when the pointer comes or goes; the button redraws after it.
    virtual void hoverChanged() { }

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovered(bool on);

    bool hovering = false;
};

} // namespace quorvel
