#pragma once

#include <QImage>
#include <QPainter>

#include <cstdint>

namespace quorvel::test {

// A page of noise: no two rows alike, so every match has one right answer.
inline QImage noisePage(int width, int height, std::uint32_t seed)
{
    QImage page(width, height, QImage::Format_RGB32);
    std::uint32_t state = seed * 2654435761U + 1;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(page.scanLine(y));
        for (int x = 0; x < width; ++x) {
            state = state * 1664525U + 1013904223U;
            row[x] = 0xff000000U | (state >> 8);
        }
    }
    return page;
}

// What a window of `frameHeight` rows shows with the page scrolled to `offset`: a fixed
// `header` (a toolbar) and `footer` (a status bar) cut from `chrome`, the page between.
inline QImage viewOf(const QImage& page, const QImage& chrome, int frameHeight, int offset, int header = 0,
                     int footer = 0)
{
    QImage frame(page.width(), frameHeight, QImage::Format_RGB32);
    QPainter painter(&frame);
    painter.drawImage(QPoint(0, 0), chrome, QRect(0, 0, page.width(), header));
    painter.drawImage(QPoint(0, header), page, QRect(0, offset, page.width(), frameHeight - header - footer));
    painter.drawImage(QPoint(0, frameHeight - footer), chrome, QRect(0, header, page.width(), footer));
    return frame;
}

} // namespace quorvel::test
