#pragma once

#include "platform/text_recognizer.h"

#include <QImage>
#include <QThreadPool>

#include <functional>

namespace quorvel {

// The threads that read strips of pictures, shared by every reading so that the engines
// loaded at once stay few: each reader holds one of its own, tens of megabytes each.
QThreadPool& stripReaders();

// How a picture is cut for reading: strips cut in the gaps between lines, and where a
// stretch has no gap, strips of at most `longestBand` rows that share `overlap` rows.
struct StripLimits {
    int longestBand;
    int overlap;
};

// The lines of `picture`, read in horizontal strips side by side on the strip readers and
// the calling thread, in the whole picture's coordinates; of several strips, those of one
// colour are not read. Any strip that fails fails the whole reading, so that no caller
// takes a partly read picture for a whole one. `progress` hears the strips read so far and
// their number, in order, from any thread. Never on the main thread.
TextRecognitionResult readInStrips(TextRecognizer& recognizer, const QImage& picture,
                                   const TextRecognitionOptions& options, StripLimits limits,
                                   const std::function<void(int done, int total)>& progress = {});

} // namespace quorvel
