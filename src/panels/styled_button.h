#pragma once

#include "panels/button_style.h"
#include "panels/eased_progress.h"

#include <QAbstractButton>
#include <QPointer>

namespace quorvel {

class FocusRing;

// A push button drawn in one of the application's looks. The label is a line of text;
// controls with a richer label draw their own through `labelSize` and `paintLabel`.
class StyledButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit StyledButton(ButtonStyle style, const QString& text = {}, QWidget* parent = nullptr);
    ~StyledButton() override;

    const ButtonStyle& buttonStyle() const { return style; }
    // The state as drawn now, and what the look makes of it in this widget's appearance.
    ButtonState buttonState() const;
    ButtonLook look() const;
    // The face at rest: the button less the room above it for the hover rise and its lip.
    QRectF faceRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    virtual QSizeF labelSize() const;
    // Draws the label in `area`: the face less its padding, moved with the face.
    virtual void paintLabel(QPainter& painter, const QRectF& area, const ButtonLook& look);

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    ButtonStyle style;
    EasedProgress hover;
    QPointer<FocusRing> ring;
};

} // namespace quorvel
