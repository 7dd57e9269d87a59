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
// Rows of one colour that part two lines of text. Fewer can lie inside a line, between the
// dot of an "i" and its stem.
constexpr int leastLineGap = 4;
// Background kept around a line's ink: the recogniser reads letters that touch its picture's
// edge poorly.
constexpr int lineMargin = 8;
// Lower strips read faster side by side, until the engine's work per strip dominates.
constexpr int leastStripHeight = 48;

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

// The box around the rows and the columns of `area` that are not of one colour; empty when
// no row is. Where only rows differ (stripes), the area's whole width.
QRect inkBox(const QImage& pixels, const QRect& area)
{
    int top = area.bottom() + 1;
    int bottom = area.top() - 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        if (!isPlain(pixels, QRect(area.left(), y, area.width(), 1))) {
            top = std::min(top, y);
            bottom = y;
        }
    }
    if (top > bottom)
        return {};
    int left = area.right() + 1;
    int right = area.left() - 1;
    for (int x = area.left(); x <= area.right(); ++x) {
        if (!isPlain(pixels, QRect(x, area.top(), 1, area.height()))) {
            left = std::min(left, x);
            right = x;
        }
    }
    if (left > right)
        return QRect(area.left(), top, area.width(), bottom - top + 1);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Cuts rows [start, end) of a picture `width` wide that hold no gap into strips of at most
// `longestBand` rows, sharing `overlap` rows where it must cut.
QList<PictureBand> stretchBands(int start, int end, int width, int longestBand, int overlap)
{
    if (end - start <= longestBand)
        return {{QRect(0, start, width, end - start), start, end}};
    QList<PictureBand> bands = pictureBands(QSize(width, end - start), longestBand, overlap);
    for (PictureBand& band : bands) {
        band.rect.translate(0, start);
        band.ownTop += start;
        band.ownBottom += start;
    }
    return bands;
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

bool isPlain(const QImage& picture, const QRect& area)
{
    // Any 32-bit format compares pixel by pixel as it is.
    const QImage pixels = picture.depth() == 32 ? picture : picture.convertToFormat(QImage::Format_ARGB32);
    const QRect inside = area.intersected(pixels.rect());
    if (inside.isEmpty())
        return true;
    const quint32 first = reinterpret_cast<const quint32*>(pixels.constScanLine(inside.top()))[inside.left()];
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(pixels.constScanLine(y)) + inside.left();
        if (std::any_of(row, row + inside.width(), [first](quint32 pixel) { return pixel != first; }))
            return false;
    }
    return true;
}

QList<PictureBand> pictureBands(QSize size)
{
    return pictureBands(size, bandHeight, bandOverlap);
}

QList<PictureBand> pictureBands(QSize size, int bandHeight, int bandOverlap)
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

QList<int> lineGapMiddles(const QImage& picture)
{
    const QImage pixels = picture.depth() == 32 ? picture : picture.convertToFormat(QImage::Format_ARGB32);
    QList<int> middles;
    int gapStart = 0;
    for (int y = 0; y <= pixels.height(); ++y) {
        if (y < pixels.height() && isPlain(pixels, QRect(0, y, pixels.width(), 1)))
            continue;
        // The picture's own edges part nothing.
        if (y - gapStart >= leastLineGap && gapStart > 0 && y < pixels.height())
            middles.append((gapStart + y) / 2);
        gapStart = y + 1;
    }
    return middles;
}

QList<PictureBand> textBands(const QImage& picture, int parts, int longestBand, int overlap)
{
    const int height = picture.height();
    const int width = picture.width();
    const int target = std::max(leastStripHeight, (height + parts - 1) / std::max(parts, 1));
    QList<PictureBand> bands;
    int start = 0;
    const auto close = [&](int end) {
        // No gap close enough: overlapping strips, whose shared rows hold any line cut.
        bands.append(stretchBands(start, end, width, longestBand, overlap));
        start = end;
    };
    for (const int gap : lineGapMiddles(picture)) {
        if (gap - start >= target && height - gap >= leastStripHeight)
            close(gap);
    }
    close(height);
    return bands;
}

QList<PictureBand> lineBands(const QImage& picture, int longestBand, int overlap, std::optional<int> areaWidth)
{
    const QImage pixels = picture.depth() == 32 ? picture : picture.convertToFormat(QImage::Format_ARGB32);
    const int width = std::clamp(areaWidth.value_or(pixels.width()), 1, std::max(pixels.width(), 1));
    // Where a line runs on past the area's right edge: the first column of the blank after it,
    // a run of plain columns wider than the spaces between words.
    const auto lineEnd = [&](const QRect& stretch) {
        const int leastBlank = std::max(2 * lineMargin, stretch.height());
        int blank = 0;
        for (int x = width; x < pixels.width(); ++x) {
            blank = isPlain(pixels, QRect(x, stretch.top(), 1, stretch.height())) ? blank + 1 : 0;
            if (blank >= leastBlank)
                return x + 1 - blank;
        }
        return pixels.width();
    };
    QList<PictureBand> bands;
    int start = 0;
    const auto close = [&](int end) {
        QRect stretch(0, start, width, end - start);
        if (stretch.height() > longestBand) {
            bands.append(stretchBands(start, end, width, longestBand, overlap));
        } else if (QRect ink = inkBox(pixels, stretch); !ink.isEmpty()) {
            if (ink.right() + lineMargin >= width && width < pixels.width()) {
                ink = inkBox(pixels, stretch.adjusted(0, 0, lineEnd(stretch) - width, 0));
                stretch.setRight(std::min(ink.right() + lineMargin, pixels.width() - 1));
            }
            const QRect line = ink.adjusted(-lineMargin, -lineMargin, lineMargin, lineMargin).intersected(stretch);
            bands.append({line, start, end});
        }
        start = end;
    };
    for (const int gap : lineGapMiddles(width == pixels.width() ? pixels : pixels.copy(0, 0, width, pixels.height())))
        close(gap);
    close(pixels.height());
    return bands;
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
