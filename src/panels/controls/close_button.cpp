#include "panels/controls/close_button.h"

#include "model/localized_text.h"
#include "panels/paint.h"
#include "panels/panel/tip_center.h"
#include "panels/rounded.h"
#include "panels/symbols.h"

#include <QPainter>

namespace quorvel {

CloseButton::CloseButton(const QString& tipText, std::function<void()> action, TipCenter& tips, QWidget* parent)
    : HoverButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    tip(this, tipText, tips);
    // After the tip, which describes the button; the name stays "Close" whatever it says.
    setAccessibleName(localizedText(QStringLiteral("Close")));
}

void CloseButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF circle(QPointF(0, 0), QSizeF(22, 22));
    if (isHovered())
        fillRounded(painter, circle, 11, Paint::raised.in(this));
    drawSymbol(painter, u"xmark", circle, 10, QFont::Bold, (isHovered() ? Paint::ink : Paint::mutedInk).in(this));
}

} // namespace quorvel
