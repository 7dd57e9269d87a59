#pragma once

#include "capture/text/remembered_lines.h"
#include "capture/text/strip_reading.h"
#include "capture/text/text_recognition.h"
#include "model/payloads/payload.h"

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QMutex>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace quorvel {

struct AheadReading;
class LineReadings;
class Scheduler;
class TextRecognizer;

// A picture with its private details painted over.
struct CoveredPicture {
    QImage picture;
    int covers = 0;
};

using PictureCovering = std::variant<CoveredPicture, TextReadingFailure>;

// The PNG of a covered picture and how many details it covers.
struct CoveredPng {
    QByteArray png;
    int covers = 0;
};

using PngCovering = std::variant<CoveredPng, TextReadingFailure>;

// What covering did to a payload. A picture that could not be checked is never passed off
// as covered: the send stops on `couldNotCheck` and tells the user why.
struct Redaction {
    enum class Outcome {
        unchanged, // the setting is off, no picture, or nothing private in it
        covered, // `payload` is the covered picture
        couldNotCheck, // `payload` is the picture as it came, uncovered; `failure` says why
    };
    Outcome outcome;
    Payload payload;
    int covers = 0;
    std::optional<TextReadingFailure> failure;

    static Redaction unchanged(const Payload& payload) { return {Outcome::unchanged, payload, 0, std::nullopt}; }
};

// Reads screenshots and paints over the e-mail addresses, card numbers, IBANs and
// secret-looking words in them, when the user has asked for it. Pictures are read line by
// line, and the lines of screenshots are remembered by their pixels for a while, so that an
// unchanged screen covered again is not read again. Keeps the last covered picture, so that
// the outcome of a send can say how many details it covered.
class Redactor {
public:
    // How pictures are cut for reading: lines in the gaps between them, and where a picture
    // has no gaps, strips of at most 512 rows; read side by side, on every core.
    static constexpr StripLimits strips{.longestBand = 512, .overlap = 128};
    // Read exactly as it stands: a key or an address is no dictionary word.
    static constexpr TextRecognitionOptions options{.languageCorrection = false};

    // `hidePrivateDetails` is read on the thread that calls `redact`.
    Redactor(TextRecognizer& recognizer, Scheduler& scheduler, std::function<bool()> hidePrivateDetails);

    // Covers the private details of an image payload in the background; other payloads,
    // and every payload while the setting is off, come back unchanged. The future's
    // progress counts the lines of the picture settled so far. Main thread.
    QFuture<Redaction> redact(const Payload& payload);

    // How the lines of screenshots are read, through those read lately: for reading a
    // screenshot's lines ahead of its covering. Main thread.
    AheadReading aheadReading();

    // Covers a stitched page before it is cut into pieces: any size, in the background,
    // with the same progress. The setting is the caller's to check.
    QFuture<PictureCovering> coverPage(const QImage& page);

    // Whether screenshots are covered now.
    bool coversScreenshots() const { return hidePrivateDetails(); }

    // The picture covered last and its number of covers; none before the first covering.
    std::optional<CoveredPng> lastCovered() const;

    // The covering itself, synchronously (never on the main thread), its lines read side by
    // side through `readings`. `progress` hears the lines settled so far and their number,
    // from any thread.
    PictureCovering cover(const QImage& picture, LineReadings& readings,
                          const std::function<void(int done, int total)>& progress = {});
    // The same for PNG (or any image) bytes: the bytes as given when nothing was covered.
    PngCovering hide(const QByteArray& pictureBytes, LineReadings& readings,
                     const std::function<void(int done, int total)>& progress = {});

private:
    Redaction redactImage(const Payload& payload, const Payload::Image& image, LineReadings& readings,
                          const std::function<void(int, int)>& progress);

    TextRecognizer& recognizer;
    std::function<bool()> hidePrivateDetails;
    RememberedLines remembered;
    mutable QMutex lastCoveredMutex;
    std::optional<CoveredPng> lastCoveredPicture;
};

} // namespace quorvel
