#include "app/tray_symbols.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

#include <functional>

namespace quorvel {

namespace {

constexpr int side = 32;

QIcon drawn(const std::function<void(QPainter&, const QColor&)>& draw)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, QGuiApplication::palette().color(QPalette::WindowText));
    painter.end();
    return QIcon(pixmap);
}

} // namespace

QIcon traySymbol(const QString& name)
{
    if (name == QLatin1String("stop.circle.fill"))
        return drawn([](QPainter& painter, const QColor&) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0xd7, 0x26, 0x3d));
            painter.drawEllipse(QRectF(2, 2, 28, 28));
            painter.setBrush(Qt::white);
            painter.drawRoundedRect(QRectF(11, 11, 10, 10), 1.5, 1.5);
        });
    if (name == QLatin1String("mic.fill"))
        return drawn([](QPainter& painter, const QColor& ink) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            painter.drawRoundedRect(QRectF(11, 3, 10, 17), 5, 5);
            painter.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap));
            painter.setBrush(Qt::NoBrush);
            painter.drawArc(QRectF(7, 8, 18, 16), 180 * 16, 180 * 16);
            painter.drawLine(QPointF(16, 24), QPointF(16, 29));
        });
    if (name == QLatin1String("bolt"))
        return drawn([](QPainter& painter, const QColor& ink) {
            QPainterPath bolt;
            bolt.moveTo(19, 2);
            bolt.lineTo(7, 18);
            bolt.lineTo(15, 18);
            bolt.lineTo(12, 30);
            bolt.lineTo(25, 13);
            bolt.lineTo(17, 13);
            bolt.closeSubpath();
            painter.fillPath(bolt, ink);
        });
    if (name == QLatin1String("exclamationmark.triangle"))
        return drawn([](QPainter& painter, const QColor& ink) {
            QPainterPath triangle;
            triangle.moveTo(16, 3);
            triangle.lineTo(30, 28);
            triangle.lineTo(2, 28);
            triangle.closeSubpath();
            painter.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPath(triangle);
            painter.drawLine(QPointF(16, 11), QPointF(16, 19));
            painter.drawPoint(QPointF(16, 24));
        });
    return {};
}

} // namespace quorvel
