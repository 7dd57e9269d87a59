#include "styled_button.h"

#include "panels/focus_ring.h"
#include "panels/points.h"
#include "panels/rounded.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quorvel {

using namespace std::chrono_literals;

StyledButton::StyledButton(ButtonStyle style, const QString& text, QWidget* parent)
    : QAbstractButton(parent)
    , style(std::move(style))
    , hover(this, 120ms)
{
    setText(text);
    // As on the desktop the look comes from: the keyboard focuses buttons, a click does not.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

StyledButton::~StyledButton()
{
    delete ring;
}

ButtonState StyledButton::buttonState() const
{
    return {isEnabled(), hover.value(), isDown(), hasFocus()};
}

ButtonLook StyledButton::look() const
{
    return buttonLook(style, buttonState(), appearanceOf(this));
}

QRectF StyledButton::faceRect() const
{
    const ButtonLook resting = buttonLook(style, {}, std::nullopt);
    const qreal headroom = hoverHeadroom(style);
    return QRectF(0, headroom, width(), height() - headroom - resting.lip);
}

QSizeF StyledButton::labelSize() const
{
    const QFontMetricsF metrics(look().font);
    return {metrics.horizontalAdvance(text()), metrics.height()};
}

QSize StyledButton::sizeHint() const
{
    const ButtonLook resting = buttonLook(style, {}, std::nullopt);
    const QSizeF label = labelSize();
    const QSizeF least = minimumFaceSize(style);
    const qreal faceWidth = std::max(label.width() + resting.padding.left() + resting.padding.right(), least.width());
    const qreal faceHeight
        = std::max(label.height() + resting.padding.top() + resting.padding.bottom(), least.height());
    return wholePoints({faceWidth, hoverHeadroom(style) + faceHeight + resting.lip});
}

void StyledButton::paintLabel(QPainter& painter, const QRectF& area, const ButtonLook& look)
{
    painter.setFont(look.font);
    painter.setPen(look.label);
    painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, text());
}

void StyledButton::paintEvent(QPaintEvent*)
{
    const ButtonLook drawn = look();
    const QRectF face = faceRect();

    QPainter painter(this);
    painter.setOpacity(drawn.opacity);
    if (drawn.lip > 0)
        fillRounded(painter, face.translated(0, drawn.lip), drawn.radius, drawn.lipColor);

    painter.setOpacity(drawn.opacity * drawn.contentOpacity);
    const QRectF moved = face.translated(0, drawn.faceShift);
    fillRounded(painter, moved, drawn.radius, drawn.face);
    paintLabel(painter, moved.marginsRemoved(drawn.padding), drawn);
    fillRounded(painter, moved, drawn.radius, drawn.overlay);
    strokeInside(painter, moved, drawn.radius, drawn.borderWidth, drawn.border);
}

void StyledButton::enterEvent(QEnterEvent* event)
{
    hover.moveTo(1);
    QAbstractButton::enterEvent(event);
}

void StyledButton::leaveEvent(QEvent* event)
{
    hover.moveTo(0);
    QAbstractButton::leaveEvent(event);
}

void StyledButton::focusInEvent(QFocusEvent* event)
{
    if (!ring && parentWidget() && buttonLook(style, {.focused = true}, std::nullopt).focusRing)
        ring = new FocusRing(
            this, [this] { return faceRect(); }, [this] { return look().radius; });
    QAbstractButton::focusInEvent(event);
}

} // namespace quorvel
