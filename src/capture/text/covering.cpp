#include "capture/text/covering.h"

#include "capture/text/private_ranges.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quorvel {

namespace {

// Tall enough for a screen of 1x pixels; the recogniser enlarges 1x pictures twice, and
// its coordinates end at 32767.
constexpr int bandHeight = 4096;
// Much taller than a line of screen text, so that every line is whole in some strip.
constexpr int bandOverlap = 256;

// Normalised box (origin bottom left) → pixels from the top left.
QRectF inPixels(const QRectF& box, QSizeF picture)
{
    return {box.x() * picture.width(), (1.0 - box.y() - box.height()) * picture.height(), box.width() * picture.width(),
            box.height() * picture.height()};
}

QRectF normalisedFrom(const QRectF& pixels, QSizeF picture)
{
    return {pixels.x() / picture.width(), 1.0 - (pixels.y() + pixels.height()) / picture.height(),
            pixels.width() / picture.width(), pixels.height() / picture.height()};
}

} // namespace

QColor hideMarkColor()
{
    return QColor::fromRgbF(0.17f, 0.14f, 0.11f, 1.0f);
}

QList<QRectF> privateDetailBoxes(const QList<RecognizedLine>& lines)
{
    QList<QRectF> boxes;
    for (const RecognizedLine& line : lines) {
        for (const TextRange& range : findPrivateRanges(line.text))
            boxes.append(line.boxOfRange(range.start, range.length).value_or(line.box));
    }
    return boxes;
}

double coverMargin(int pictureHeight)
{
    return std::max(0.004 * pictureHeight, 2.0);
}

QImage paintCovers(const QImage& picture, const QList<QRectF>& boxes)
{
    // A fixed 8-bit format that keeps the picture's pixels exactly, whatever it came as.
    QImage canvas = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (canvas.isNull() || boxes.isEmpty())
        return canvas;
    const double margin = coverMargin(canvas.height());
    QPainterPath covers;
    covers.setFillRule(Qt::WindingFill);
    for (const QRectF& box : boxes)
        covers.addRoundedRect(inPixels(box, canvas.size()).adjusted(-margin, -margin, margin, margin), margin, margin);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(covers, hideMarkColor());
    return canvas;
}

QList<PictureBand> pictureBands(QSize size)
{
    QList<PictureBand> bands;
    const int step = bandHeight - bandOverlap;
    for (int top = 0;; top += step) {
        const bool last = top + bandHeight >= size.height();
        const int height = last ? size.height() - top : bandHeight;
        const int ownTop = top == 0 ? 0 : top + bandOverlap / 2;
        const int ownBottom = last ? size.height() : top + step + bandOverlap / 2;
        bands.append({QRect(0, top, size.width(), height), ownTop, ownBottom});
        if (last)
            return bands;
    }
}

QList<RecognizedLine> placeBandLines(const QList<RecognizedLine>& lines, const PictureBand& band, QSize picture)
{
    const QSizeF bandSize = band.rect.size();
    const QPointF offset = band.rect.topLeft();
    const auto place = [&](const QRectF& box) {
        if (box.isEmpty())
            return box;
        return normalisedFrom(inPixels(box, bandSize).translated(offset), picture);
    };
    QList<RecognizedLine> placed;
    for (const RecognizedLine& line : lines) {
        const double middle = inPixels(line.box, bandSize).center().y() + offset.y();
        if (middle < band.ownTop || middle >= band.ownBottom)
            continue;
        RecognizedLine moved = line;
        moved.box = place(line.box);
        for (QRectF& character : moved.characterBoxes)
            character = place(character);
        placed.append(moved);
    }
    return placed;
}

} // namespace quorvel
