#pragma once

#include "platform/text_recognizer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <algorithm>

namespace quorvel::test {

// A pixel rectangle (top-left origin) as a recogniser reports it: normalised, origin at the
// bottom left.
inline QRectF normalisedBox(const QRectF& pixels, QSize picture)
{
    return {pixels.x() / picture.width(), 1.0 - (pixels.y() + pixels.height()) / picture.height(),
            pixels.width() / picture.width(), pixels.height() / picture.height()};
}

// A line as a recogniser reads it from monospaced text whose first character sits at
// `origin`: every character `advance` wide and `height` high, spaces without a box.
inline RecognizedLine monospacedLine(const QString& text, QPoint origin, int advance, int height, QSize picture)
{
    RecognizedLine line{
        text, 0.9f, normalisedBox(QRect(origin, QSize(advance * int(text.size()), height)), picture), {}};
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QRect character(origin + QPoint(advance * int(at), 0), QSize(advance, height));
        line.characterBoxes.append(text.at(at).isSpace() ? QRectF() : normalisedBox(character, picture));
    }
    return line;
}

// A picture whose every pixel differs from its neighbours, so that any change shows.
inline QImage patternedPicture(QSize size, QImage::Format format = QImage::Format_RGB32)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 13 + x * 3) % 256, (x ^ y) % 256));
    }
    return picture.convertToFormat(format);
}

inline constexpr QRgb coverColour = qRgb(43, 36, 28); // sRGB 0.17, 0.14, 0.11

// Checks a covered picture pixel by pixel against the boxes (in pixels) it should cover:
// pixels wholly outside every grown box keep their colour; pixels wholly inside a grown box,
// away from its rounded corners, are exactly the cover colour.
inline void expectCoveredExactly(const QImage& before, const QImage& after, const QList<QRectF>& pixelBoxes,
                                 double margin)
{
    ASSERT_EQ(after.size(), before.size());
    QList<QRectF> grown;
    for (const QRectF& box : pixelBoxes)
        grown.append(box.adjusted(-margin, -margin, margin, margin));
    int wrong = 0;
    for (int y = 0; y < before.height() && wrong < 5; ++y) {
        for (int x = 0; x < before.width() && wrong < 5; ++x) {
            const QRectF pixel(x, y, 1, 1);
            const QRgb now = after.pixel(x, y);
            const bool touched =
                std::any_of(grown.begin(), grown.end(), [&](const QRectF& g) { return g.intersects(pixel); });
            const bool solid = std::any_of(grown.begin(), grown.end(), [&](const QRectF& g) {
                const bool nearSide = pixel.left() < g.left() + margin || pixel.right() > g.right() - margin;
                const bool nearEnd = pixel.top() < g.top() + margin || pixel.bottom() > g.bottom() - margin;
                return g.contains(pixel) && !(nearSide && nearEnd);
            });
            if (!touched && now != before.pixel(x, y)) {
                ADD_FAILURE() << "changed outside the covers at " << x << "," << y;
                ++wrong;
            } else if (solid && now != coverColour) {
                ADD_FAILURE() << "not covered at " << x << "," << y << ": " << std::hex << now;
                ++wrong;
            }
        }
    }
}

} // namespace quorvel::test
