#include "panels/controls/styled_button.h"

#include "panels/controls/focus_ring.h"
#include "panels/points.h"
#include "panels/rounded.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QPainter>

namespace quorvel {

using namespace std::chrono_literals;

// What lies over the label: the hover wash and the border. A widget of its own, so that it
// covers a content widget too.
class StyledButton::Overlay final : public QWidget {
public:
    explicit Overlay(StyledButton* button)
        : QWidget(button)
        , button(button)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ButtonLook drawn = button->look();
        const QRectF face = button->faceRect().translated(0, drawn.faceShift).translated(-pos());
        QPainter painter(this);
        painter.setOpacity(drawn.opacity * drawn.contentOpacity);
        fillRounded(painter, face, drawn.radius, drawn.overlay);
        strokeInside(painter, face, drawn.radius, drawn.borderWidth, drawn.border);
    }

private:
    StyledButton* button;
};

StyledButton::StyledButton(ButtonStyle style, const QString& text, QWidget* parent)
    : QAbstractButton(parent)
    , style(std::move(style))
    , hover(this, 120ms)
    , overlay(new Overlay(this))
{
    setText(text);
    // As on the desktop the look comes from: the keyboard focuses buttons, a click does not.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    hover.setOnStep([this] { follow(); });
    connect(this, &QAbstractButton::pressed, this, &StyledButton::follow);
    connect(this, &QAbstractButton::released, this, &StyledButton::follow);
}

StyledButton::StyledButton(ButtonStyle style, QWidget* content, QWidget* parent)
    : StyledButton(std::move(style), QString(), parent)
{
    hosted = content;
    hosted->setParent(this);
    hosted->setAttribute(Qt::WA_TransparentForMouseEvents);
    hosted->setGraphicsEffect(new QGraphicsOpacityEffect(hosted));
    overlay->raise();
    setAccessibleName(content->accessibleName());
    follow();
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
    if (hosted)
        return hosted->sizeHint();
    const QFontMetricsF metrics(look().font);
    return {metrics.horizontalAdvance(text()), metrics.height()};
}

QSize StyledButton::sizeHint() const
{
    const ButtonLook resting = buttonLook(style, {}, std::nullopt);
    const QSizeF label = labelSize();
    const QSizeF least = minimumFaceSize(style);
    const qreal faceWidth = std::max(label.width() + resting.padding.left() + resting.padding.right(), least.width());
    const qreal faceHeight =
        std::max(label.height() + resting.padding.top() + resting.padding.bottom(), least.height());
    return wholePoints({faceWidth, hoverHeadroom(style) + faceHeight + resting.lip});
}

void StyledButton::follow()
{
    const ButtonLook drawn = look();
    const QRectF face = faceRect().translated(0, drawn.faceShift);
    if (hosted) {
        const QSizeF wanted = hosted->sizeHint();
        QRectF area = face.marginsRemoved(drawn.padding);
        // A content widget keeps its own size, centred in a larger face.
        area = QRectF(area.center() - QPointF(wanted.width(), wanted.height()) / 2, wanted).intersected(area);
        hosted->setGeometry(area.toAlignedRect());
        static_cast<QGraphicsOpacityEffect*>(hosted->graphicsEffect())
            ->setOpacity(drawn.opacity * drawn.contentOpacity);
    }
    overlay->setGeometry(rect());
    overlay->update();
    update();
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
    if (!hosted)
        paintLabel(painter, moved.marginsRemoved(drawn.padding), drawn);
}

void StyledButton::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    follow();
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

void StyledButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        follow();
    QAbstractButton::changeEvent(event);
}

} // namespace quorvel
