#pragma once

#include "platform/text_recognizer.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>

#include <optional>

namespace quorvel {

// The colour of hidden areas: the markup's hide marks and the covers of private details.
QColor hideMarkColor();

// The boxes to cover in a picture's recognised lines: one per private detail of a line,
// normalised as the lines' boxes are. A detail whose own box cannot be had gets the box of
// its whole line, so that nothing that was found is left showing. Pure; any thread.
QList<QRectF> privateDetailBoxes(const QList<RecognizedLine>& lines);

// How far a cover reaches beyond its box, in pixels, and its corner radius.
double coverMargin(int pictureHeight);

// The picture as 8-bit RGB(A) with an opaque rounded cover of `hideMarkColor` over every
// box (normalised, origin bottom left) grown by `coverMargin` on each side; overlapping
// covers merge. Any input format works (grey-scale, indexed, deep colours). Pure.
QImage paintCovers(const QImage& picture, const QList<QRectF>& boxes);

// Whether `area` of the picture is one colour throughout: no text can be in it.
bool isPlain(const QImage& picture, const QRect& area);

// A horizontal strip of a picture, read on its own. Strips overlap, so that a line cut
// by one strip's edge is whole in its neighbour; every line belongs to the strip whose own
// rows hold its middle. Rows are in pixels from the top.
struct PictureBand {
    QRect rect; // the strip within the picture
    int ownTop; // the rows whose lines this strip reports
    int ownBottom; // one past them
};

// The strips to read a picture of `size` in: one for ordinary pictures, several for a
// stitched page taller than the recogniser can take at once.
QList<PictureBand> pictureBands(QSize size);
// The same with strips of at most `bandHeight` rows, neighbours sharing `bandOverlap` of
// them: lines up to `bandOverlap` rows high are whole in the strip that reports them.
QList<PictureBand> pictureBands(QSize size, int bandHeight, int bandOverlap);

// The middle rows of the gaps between lines: runs of rows of one colour, each too tall to
// lie inside a line of text, or parting two runs of ink that are each tall enough to be a
// line. The picture's top and bottom edges are no gaps.
QList<int> lineGapMiddles(const QImage& picture);

// About `parts` strips of a picture to be read side by side, cut in the gaps between its
// lines, so that no line is cut and strips need not overlap. A stretch without gaps taller
// than `longestBand` is read in strips that overlap by `overlap` rows.
QList<PictureBand> textBands(const QImage& picture, int parts, int longestBand, int overlap);

// The lines of a picture to be read one by one and remembered by their pixels: cut in
// every gap between lines, each trimmed to its ink and a margin of the background around it
// (no further than a window's edge beside it), so that a line shows the same pixels wherever
// the picture around it ends. A stretch without gaps taller than `longestBand` is read in
// untrimmed strips that overlap by `overlap` rows. Stretches of one colour hold no line.
// Blocks side by side whose lines do not line up, as windows side by side, are cut into
// lines each on its own.
QList<PictureBand> lineBands(const QImage& picture, int longestBand, int overlap);

// How many columns of `rows` (the rows of an area `areaWidth` columns wide at their left, as
// far right as the screen goes) the area shows once it reaches past the ends of the lines it
// cuts: up to the blank after the block of lines they belong to, with a margin. Its lines
// (see lineBands) are then the lines of any wider area over the same rows whose edge lies in
// that blank. `areaWidth` where the area cuts no line.
int areaReach(const QImage& rows, int areaWidth);

// The lines read in one strip, moved into the whole picture's normalised coordinates;
// lines whose middle lies outside the strip's own rows are left to its neighbour.
QList<RecognizedLine> placeBandLines(const QList<RecognizedLine>& lines, const PictureBand& band, QSize picture);

} // namespace quorvel
