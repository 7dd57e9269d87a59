#pragma once

#include "platform/text_recognizer.h"

#include <QImage>

#include <functional>
#include <optional>

namespace quorvel {

class LineReadings;

// How a picture is cut for reading: strips cut in the gaps between lines, and where a
// stretch has no gap, strips of at most `longestBand` rows that share `overlap` rows.
// `mostReaders` strips are read side by side, none for as many as the machine has cores.
struct StripLimits {
    int longestBand;
    int overlap;
    std::optional<int> mostReaders = std::nullopt;
};

// How many strips of a reading with these limits are read side by side: each reader holds
// an engine of its own, tens of megabytes.
int readersAtOnce(const StripLimits& limits);

// The lines of `picture`, read in horizontal strips side by side on threads of the reading's
// own while the calling thread waits, in the whole picture's coordinates; of several strips, those of one
// colour are not read. Any strip that fails fails the whole reading, so that no caller
// takes a partly read picture for a whole one. `progress` hears the strips read so far and
// their number, in order, from any thread. Never on the main thread.
TextRecognitionResult readInStrips(TextRecognizer& recognizer, const QImage& picture,
                                   const TextRecognitionOptions& options, StripLimits limits,
                                   const std::function<void(int done, int total)>& progress = {});

// The lines of `picture` as readInStrips reads them, but read line by line (see lineBands)
// through `readings`: lines whose pixels were read before are not read again. The same
// picture and readings give the same lines, however many of them were read before.
// `progress` hears the lines settled so far and their number, as readInStrips tells strips.
TextRecognitionResult readInLines(TextRecognizer& recognizer, const QImage& picture,
                                  const TextRecognitionOptions& options, StripLimits limits, LineReadings& readings,
                                  const std::function<void(int done, int total)>& progress = {});

// Whether a line read ahead is still wanted, given the edges of the area that its picture
// meets: a line whose pixels meet an edge that has moved since is another line now.
using AheadLineWanted = std::function<bool(Qt::Edges meets)>;
inline constexpr Qt::Edges everyEdge = Qt::TopEdge | Qt::LeftEdge | Qt::BottomEdge | Qt::RightEdge;

// Reads the lines of the area `areaWidth` columns wide at the left of `picture` into
// `readings`, as readInLines will read them once the area reaches past their ends (see
// areaReach), then as it reads the area as it is; without a result, starting only lines that
// `wanted` still wants. Never on the main thread.
void readLinesAhead(TextRecognizer& recognizer, const QImage& picture, int areaWidth,
                    const TextRecognitionOptions& options, StripLimits limits, LineReadings& readings,
                    const AheadLineWanted& wanted);

} // namespace quorvel
