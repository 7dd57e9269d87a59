#include "capture/selector/selector_cursors.h"

#include <QPainter>
#include <QPixmap>

#include <initializer_list>

namespace quorvel {

namespace {

constexpr int side = 26;
const QColor dark = QColor::fromRgbF(0.17f, 0.14f, 0.11f);
const QColor light = QColor::fromRgbF(0.98f, 0.96f, 0.91f);
const QColor orange = QColor::fromRgbF(0.78f, 0.28f, 0.12f);

struct Block {
    QColor color;
    QRect rect; // bottom-left origin, as the shapes are laid out
};

QCursor cursorOf(std::initializer_list<Block> blocks)
{
    QPixmap image(side, side);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const Block& block : blocks)
        painter.fillRect(
            QRect(block.rect.x(), side - block.rect.y() - block.rect.height(), block.rect.width(), block.rect.height()),
            block.color);
    painter.end();
    return QCursor(image, 13, 13);
}

Block arm(const QRect& rect, const QColor& color)
{
    return {color, rect};
}

} // namespace

const QCursor& areaCursor()
{
    static const QCursor cursor = cursorOf({
        arm({0, 11, 9, 4}, dark),
        arm({1, 12, 7, 2}, light),
        arm({17, 11, 9, 4}, dark),
        arm({18, 12, 7, 2}, light),
        arm({11, 17, 4, 9}, dark),
        arm({12, 18, 2, 7}, light),
        arm({11, 0, 4, 9}, dark),
        arm({12, 1, 2, 7}, light),
        arm({10, 10, 6, 6}, dark),
        arm({12, 12, 2, 2}, orange),
    });
    return cursor;
}

const QCursor& windowCursor()
{
    static const QCursor cursor = cursorOf({
        arm({1, 4, 24, 16}, dark),
        arm({8, 19, 9, 4}, dark),
        arm({2, 5, 22, 14}, light),
        arm({9, 19, 7, 3}, light),
        arm({8, 7, 10, 10}, dark),
        arm({10, 9, 6, 6}, orange),
    });
    return cursor;
}

} // namespace quorvel
