#pragma once

#include "capture/text/line_readings.h"
#include "capture/text/strip_reading.h"
#include "platform/screens.h"

#include <QMutex>
#include <QRectF>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class TextRecognizer;

// How the lines of a chosen area will be read at the release, so that they are read ahead
// alike: the reading's options and strips, and the readings it goes on from.
struct AheadReading {
    TextRecognitionOptions options;
    StripLimits limits;
    std::shared_ptr<LineReadings> readings;
};

// Reads the lines of the frozen screen inside the user's area selection while it is still
// being dragged, so that little is left to read at the release. A selection is read to its
// end while the pointer moves on, but for the lines that meet an edge the newer selection has
// moved (the one the pointer drags through a line, above all); then the newest is read. Lines
// read stay remembered by their pixels, so that a selection that grows or moves back keeps
// them. Main thread.
class AreaTextReadAhead {
public:
    // The frozen picture of `area` (global points, y up) of `screen`, cut as the capture at the
    // release cuts it; none where the screen was not frozen. Any thread.
    using AreaPicture = std::function<std::optional<QImage>(const QRectF& area, const ScreenInfo& screen)>;

    AreaTextReadAhead(TextRecognizer& recognizer, AreaPicture picture, AheadReading reading);
    // Waits for the lines being read.
    ~AreaTextReadAhead();
    AreaTextReadAhead(const AreaTextReadAhead&) = delete;
    AreaTextReadAhead& operator=(const AreaTextReadAhead&) = delete;

    // Reads ahead inside `area` (global points, y up) of `screen` from now on.
    void follow(const QRectF& area, const ScreenInfo& screen);
    // Starts no further line, for good; lines being read still land in `readings`.
    void stop();
    // What was read ahead, for the reading of the chosen area to go on from.
    std::shared_ptr<LineReadings> readings() const { return reading.readings; }

private:
    struct Selection {
        QRectF area;
        ScreenInfo screen;
    };
    // Shared with the background task.
    struct State {
        QMutex lock;
        std::optional<Selection> next; // newer than the one being read
        bool stopped = false;
        bool running = false;
    };

    // Whether a line of `selection` that meets the edges `meets` of its picture is still worth
    // reading: not once stopped, nor once a newer selection has moved one of those edges.
    static bool stillWanted(State& state, const Selection& selection, Qt::Edges meets);
    // Reads the latest selection until none is newer than the one read. Background.
    static void readLatest(TextRecognizer& recognizer, const AreaPicture& picture, State& state,
                           const AheadReading& reading);

    TextRecognizer& recognizer;
    AreaPicture picture;
    AheadReading reading;
    std::shared_ptr<State> state = std::make_shared<State>();
    QThreadPool worker; // one thread, so that a selection is read by one task at a time
};

} // namespace quorvel
