#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

namespace quorvel::test {

// A picture of coloured blocks, each of its own colour, so that any part of it can be
// found again in a capture.
inline constexpr int knownBlockWidth = 60;
inline constexpr int knownBlockHeight = 80;

inline QColor knownBlockColor(int column, int row)
{
    return QColor::fromHsv((column * 45 + row * 97) % 360, 90 + 40 * (row % 4), 255 - 30 * (column % 3));
}

inline QImage knownPicture()
{
    QImage picture(8 * knownBlockWidth, 4 * knownBlockHeight, QImage::Format_RGB32);
    QPainter painter(&picture);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 8; ++column)
            painter.fillRect(column * knownBlockWidth, row * knownBlockHeight, knownBlockWidth, knownBlockHeight,
                             knownBlockColor(column, row));
    return picture;
}

} // namespace quorvel::test
