#include "capture/text/covering.h"

#include "capture/text/private_ranges.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <climits>

namespace quorvel {

namespace {

// Tall enough for a screen of 1x pixels; the recogniser enlarges 1x pictures twice, and
// its coordinates end at 32767.
constexpr int bandHeight = 4096;
// Much taller than a line of screen text, so that every line is whole in some strip.
constexpr int bandOverlap = 256;
// Rows of one colour that always part two lines of text. Fewer can lie inside a line, between
// the dot of an "i" and its stem, or between two lines set close, as terminals set them.
constexpr int leastLineGap = 4;
// Rows of ink of the lowest line of screen text, letters without ascenders or descenders;
// dots, accents and rules are fewer.
constexpr int leastLineInk = 5;
// Background kept around a line's ink: the recogniser reads letters that touch its picture's
// edge poorly.
constexpr int lineMargin = 8;
// Columns at either end of a picture that a window's border, the screen beyond it and a
// margin take.
constexpr int frameColumns = 2 * lineMargin;
// Columns of one colour that part blocks side by side, wider than any space between words.
constexpr int leastColumnGap = 2 * lineMargin;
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

// The blocks of `stretch` that lie side by side, as windows side by side do, parted by runs
// of columns of one colour each, too wide to lie between two words: each block from its first
// to its last column of ink, with a margin. None where the stretch holds no ink.
QList<QRect> columnBlocks(const QImage& pixels, const QRect& stretch)
{
    QList<QRect> blocks;
    const auto close = [&](int first, int last) {
        blocks.append(QRect(QPoint(first - lineMargin, stretch.top()), QPoint(last + lineMargin, stretch.bottom()))
                          .intersected(stretch));
    };
    int first = -1;
    int last = -1;
    for (int x = stretch.left(); x <= stretch.right(); ++x) {
        if (isPlain(pixels, QRect(x, stretch.top(), 1, stretch.height())))
            continue;
        if (first >= 0 && x - last > leastColumnGap) {
            close(first, last);
            first = -1;
        }
        if (first < 0)
            first = x;
        last = x;
    }
    if (first >= 0)
        close(first, last);
    return blocks;
}

// `line` (`ink` with a margin) cut back at either end to the columns beside the ink that are
// of the background next to it: a window's edge that the area takes in (its border, the
// screen beyond it) would be read as a letter. Columns outside `ink` are of one colour each.
QRect withinTheBackground(const QImage& pixels, const QRect& ink, QRect line)
{
    const auto* row = reinterpret_cast<const quint32*>(pixels.constScanLine(line.top()));
    if (ink.left() > line.left()) {
        int left = ink.left() - 1;
        while (left > line.left() && row[left - 1] == row[ink.left() - 1])
            --left;
        line.setLeft(left);
    }
    if (ink.right() < line.right()) {
        int right = ink.right() + 1;
        while (right < line.right() && row[right + 1] == row[ink.right() + 1])
            ++right;
        line.setRight(right);
    }
    return line;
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

// Whether row `y` of a 32-bit picture holds no text: one colour, but for the edges of a
// window that fills the picture (its border, the screen past it), a few columns at either end
// in other colours.
bool isBlankRow(const QImage& pixels, int y)
{
    const auto* row = reinterpret_cast<const quint32*>(pixels.constScanLine(y));
    const int width = pixels.width();
    if (width == 0)
        return true;
    const quint32 inside = row[width / 2];
    const int edge = std::min(frameColumns, width / 4);
    int left = 0;
    while (left < edge && row[left] != inside)
        ++left;
    int right = width;
    while (right > width - edge && row[right - 1] != inside)
        --right;
    return std::all_of(row + left, row + right, [inside](quint32 pixel) { return pixel == inside; });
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
    // The runs of rows that hold ink, top to bottom.
    struct InkRun {
        int top;
        int end; // one past its last row
    };
    QList<InkRun> runs;
    for (int y = 0; y < pixels.height(); ++y) {
        if (isBlankRow(pixels, y))
            continue;
        if (!runs.isEmpty() && runs.last().end == y)
            runs.last().end = y + 1;
        else
            runs.append({y, y + 1});
    }
    // A run too low to be a line (a dot, an accent, a rule) belongs to its nearer neighbour:
    // the narrow gap between them lies inside a line. Ties go to the run below, as dots and
    // accents sit above their letters.
    QList<bool> joinsNext(runs.size(), false); // the gap below run i lies inside a line
    const auto gapBelow = [&runs](qsizetype at) { return runs.at(at + 1).top - runs.at(at).end; };
    for (qsizetype at = 0; at < runs.size(); ++at) {
        if (runs.at(at).end - runs.at(at).top >= leastLineInk)
            continue;
        const int above = at > 0 ? gapBelow(at - 1) : INT_MAX;
        const int below = at + 1 < runs.size() ? gapBelow(at) : INT_MAX;
        if (std::min(above, below) >= leastLineGap)
            continue;
        if (below <= above)
            joinsNext[at] = true;
        else
            joinsNext[at - 1] = true;
    }
    QList<int> middles;
    for (qsizetype at = 0; at + 1 < runs.size(); ++at) {
        if (gapBelow(at) >= leastLineGap || !joinsNext.at(at))
            middles.append((runs.at(at).end + runs.at(at + 1).top) / 2);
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

QList<PictureBand> lineBands(const QImage& picture, int longestBand, int overlap)
{
    const QImage pixels = picture.depth() == 32 ? picture : picture.convertToFormat(QImage::Format_ARGB32);
    const int width = pixels.width();
    QList<PictureBand> bands;
    int start = 0;
    const auto close = [&](int end) {
        const QRect stretch(0, start, width, end - start);
        const QList<QRect> blocks =
            stretch.height() >= leastStripHeight ? columnBlocks(pixels, stretch) : QList<QRect>();
        if (blocks.size() > 1) {
            // Each block is cut into its own lines, as a picture of its own.
            for (const QRect& block : blocks) {
                for (PictureBand band : lineBands(pixels.copy(block), longestBand, overlap)) {
                    band.rect.translate(block.topLeft());
                    band.ownTop += block.top();
                    band.ownBottom += block.top();
                    bands.append(band);
                }
            }
        } else if (stretch.height() > longestBand) {
            bands.append(stretchBands(start, end, width, longestBand, overlap));
        } else if (const QRect ink = inkBox(pixels, stretch); !ink.isEmpty()) {
            const QRect line = ink.adjusted(-lineMargin, -lineMargin, lineMargin, lineMargin).intersected(stretch);
            bands.append({withinTheBackground(pixels, ink, line), start, end});
        }
        start = end;
    };
    for (const int gap : lineGapMiddles(pixels))
        close(gap);
    close(pixels.height());
    return bands;
}

int areaReach(const QImage& rows, int areaWidth)
{
    const QImage pixels = rows.depth() == 32 ? rows : rows.convertToFormat(QImage::Format_ARGB32);
    const int width = std::clamp(areaWidth, 0, pixels.width());
    const auto blank = [&](int x) { return isPlain(pixels, QRect(x, 0, 1, pixels.height())); };
    // Lines that end a margin short of the area's edge show whole whatever lies beyond it.
    int lastInk = width - 1;
    while (lastInk >= 0 && blank(lastInk))
        --lastInk;
    if (width - 1 - lastInk >= lineMargin)
        return width;
    // Lines that the edge cuts, or nearly, run on to the blank after the block they belong to.
    int blankRun = 0;
    for (int x = lastInk + 1; x < pixels.width(); ++x) {
        blankRun = blank(x) ? blankRun + 1 : 0;
        if (blankRun >= leastColumnGap)
            return std::min(x + 1 - blankRun + lineMargin, pixels.width());
    }
    return pixels.width();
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
