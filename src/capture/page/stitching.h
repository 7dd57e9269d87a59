#pragma once

#include "capture/capture_error.h"
#include "capture/page/frame_matching.h"
#include "model/payloads/payload.h"

#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quorvel {

class Timing;

// Rows firstRow…endRow − 1 of one picture, in order from the top of the page.
struct StitchSegment {
    int frameIndex = 0;
    int firstRow = 0;
    int endRow = 0;

    bool operator==(const StitchSegment&) const = default;
};

// Which rows of which picture make up the joined page: every page row once, the fixed
// header of later pictures left out and the fixed footer of the last match once at the
// bottom. Each seam lies at most `cap` rows above the footer line, away from the bottom
// edge where pictures of a moving page are least reliable.
std::vector<StitchSegment> stitchPlan(int firstFrameHeight, const QList<ScrollMatch>& matches, int cap);

// The pictures joined by `stitchPlan`, edges made opaque; none without pictures.
std::optional<QImage> stitchFrames(const QList<QImage>& frames, const QList<ScrollMatch>& matches, int cap);

// Makes the transparent pixels near each row's ends (a window's rounded corners) opaque in
// the colour of the first opaque pixel inwards. RGBA bytes, 8 bits per channel.
void fillEdges(uchar* bytes, int width, int height, qsizetype bytesPerRow);

struct RowRange {
    int first = 0;
    int end = 0;

    bool operator==(const RowRange&) const = default;
};

// Equal pieces of a `totalHeight`-row picture, each at most one and a half frame heights.
std::vector<RowRange> pieceRanges(int totalHeight, int frameHeight);

// The base name of a single picture (no piece) or of piece `number` of `count`.
struct PieceNumber {
    int number = 1;
    int count = 1;
};
using WholePageNaming = std::function<QString(std::optional<PieceNumber>)>;

// The joined page as one picture, or as numbered picture files in the hand-off folder when
// it is taller than one and a half frame heights.
CaptureResult<Payload> wholePagePayload(const QImage& stitched, int firstFrameHeight, const WholePageNaming& naming,
                                        Timing* timing);

} // namespace quorvel
