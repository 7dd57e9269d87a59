#include "review/status_symbols.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quorvel {

namespace {

constexpr qreal symbolGap = 5;

void drawTrash(QPainter& painter, const QRectF& box, const QColor& color)
{
    const qreal unit = box.width() / 12;
    QPen pen(color, std::max<qreal>(1.2, unit * 1.3), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qreal left = box.left() + unit * 2.5;
    const qreal right = box.right() - unit * 2.5;
    const qreal top = box.top() + unit * 3.5;
    const qreal bottom = box.bottom() - unit;
    // The lid with its handle, then the can narrowing towards its foot.
    painter.drawLine(QPointF(box.left() + unit, top), QPointF(box.right() - unit, top));
    painter.drawLine(QPointF(box.center().x() - unit * 1.6, top),
                     QPointF(box.center().x() - unit * 1.6, top - unit * 1.8));
    painter.drawLine(QPointF(box.center().x() - unit * 1.6, top - unit * 1.8),
                     QPointF(box.center().x() + unit * 1.6, top - unit * 1.8));
    painter.drawLine(QPointF(box.center().x() + unit * 1.6, top - unit * 1.8),
                     QPointF(box.center().x() + unit * 1.6, top));
    QPainterPath can;
    can.moveTo(left, top);
    can.lineTo(left + unit * 0.6, bottom);
    can.lineTo(right - unit * 0.6, bottom);
    can.lineTo(right, top);
    painter.drawPath(can);
    painter.drawLine(QPointF(box.center().x(), top + unit * 2), QPointF(box.center().x(), bottom - unit * 1.5));
}

void drawStop(QPainter& painter, const QRectF& box, const QColor& color)
{
    const qreal side = box.width() * 0.62;
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(square, side * 0.18, side * 0.18);
}

void drawArrowToLine(QPainter& painter, const QRectF& box, const QColor& color)
{
    const qreal unit = box.width() / 12;
    QPen pen(color, std::max<qreal>(1.3, unit * 1.4), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qreal x = box.center().x();
    const qreal tip = box.bottom() - unit * 3.2;
    painter.drawLine(QPointF(x, box.top() + unit), QPointF(x, tip));
    painter.drawLine(QPointF(x - unit * 3.5, tip - unit * 3.5), QPointF(x, tip));
    painter.drawLine(QPointF(x + unit * 3.5, tip - unit * 3.5), QPointF(x, tip));
    painter.drawLine(QPointF(box.left() + unit * 1.5, box.bottom() - unit),
                     QPointF(box.right() - unit * 1.5, box.bottom() - unit));
}

} // namespace

void drawStatusSymbol(QPainter& painter, QStringView name, const QRectF& box, qreal size, const QColor& color)
{
    const QRectF square(box.center().x() - size / 2, box.center().y() - size / 2, size, size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (name == u"trash")
        drawTrash(painter, square, color);
    else if (name == u"stop.fill")
        drawStop(painter, square, color);
    else if (name == u"arrow.down.to.line")
        drawArrowToLine(painter, square, color);
    painter.restore();
}

SymbolButton::SymbolButton(ButtonStyle style, QString symbol, const QString& text, QWidget* parent)
    : StyledButton(std::move(style), text, parent)
    , symbolName(std::move(symbol))
{
}

QSizeF SymbolButton::labelSize() const
{
    const QFontMetricsF metrics(look().font);
    const qreal side = metrics.height() * 0.8;
    return {side + symbolGap + metrics.horizontalAdvance(text()), metrics.height()};
}

void SymbolButton::paintLabel(QPainter& painter, const QRectF& area, const ButtonLook& look)
{
    const QFontMetricsF metrics(look.font);
    const qreal side = metrics.height() * 0.8;
    const qreal width = side + symbolGap + metrics.horizontalAdvance(text());
    const qreal left = area.center().x() - width / 2;
    drawStatusSymbol(painter, symbolName, QRectF(left, area.top(), side, area.height()), side, look.label);
    painter.setFont(look.font);
    painter.setPen(look.label);
    painter.drawText(QRectF(left + side + symbolGap, area.top(), width - side - symbolGap, area.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

} // namespace quorvel
