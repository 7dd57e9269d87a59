#pragma once

#include "panels/controls/button_style.h"
#include "panels/eased_progress.h"

#include <QAbstractButton>
#include <QPointer>

namespace quorvel {

class FocusRing;

// A push button drawn in one of the application's looks. Its label is a line of text, a
// widget of the caller's (an icon with a title, a whole row) or, for controls with a
// richer label, what `labelSize` and `paintLabel` draw. The whole button takes clicks.
class StyledButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit StyledButton(ButtonStyle style, const QString& text = {}, QWidget* parent = nullptr);
    // `content` is the label; it moves and fades with the face and passes clicks on.
    StyledButton(ButtonStyle style, QWidget* content, QWidget* parent = nullptr);
    ~StyledButton() override;

    const ButtonStyle& buttonStyle() const { return style; }
    // The state as drawn now, and what the look makes of it in this widget's appearance.
    ButtonState buttonState() const;
    ButtonLook look() const;
    // The face at rest: the button less the room above it for the hover rise and its lip.
    QRectF faceRect() const;
    QWidget* content() const { return hosted; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    virtual QSizeF labelSize() const;
    // Draws the label in `area`: the face less its padding, moved with the face.
    virtual void paintLabel(QPainter& painter, const QRectF& area, const ButtonLook& look);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Overlay;

    // Puts the content and the overlay where the face is now.
    void follow();

    ButtonStyle style;
    EasedProgress hover;
    QWidget* hosted = nullptr;
    Overlay* overlay;
    QPointer<FocusRing> ring;
};

} // namespace quorvel
