#pragma once

#include "capture/capture_error.h"
#include "model/settings/capture_choices.h"
#include "platform/scheduler.h"
#include "platform/screen_recorder.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace quorvel {

class Preferences;

// Records one area of one screen into a movie in the handoffs folder and reports once how
// the recording ended. One recorder per recording; used on the main thread.
class AreaRecorder final : public QObject {
public:
    struct Finished {
        QUrl file; // exists and is not empty
    };
    struct Failed {
        RecordingFailure error;
        std::optional<QUrl> file; // only a file of at least one byte
    };
    struct Discarded { };
    using Ending = std::variant<Finished, Failed, Discarded>;
    using EndHandler = std::function<void(const Ending&)>;

    AreaRecorder(ScreenRecorder& recorder, const Screens& screens, const Preferences& preferences,
                 const Scheduler& clock);
    ~AreaRecorder() override;

    // Begins recording `area` (global points, y up) of `screen`. A failure is returned and
    // `onEnd` is never called; after a start, `onEnd` is called exactly once, on the main
    // thread. `microphone` names the input used for RecordingSound::microphone.
    std::optional<RecordingFailure> start(const ScreenInfo& screen, const QRectF& area, RecordingSound sound,
                                          const std::optional<QString>& microphone, EndHandler onEnd);

    // Finishes the recording, or throws it away with `discard`. Does nothing before a
    // start, after a failed one, or once stopping has begun. While a start runs elsewhere
    // the stop waits for it (a discard asked for wins) and is made once it is back.
    void stop(bool discard);

    // For a start that runs off the main thread: `beginStart` on the main thread before it,
    // `startReturned` on the main thread after it, with whether it started. In between
    // `start` is the only call made off the main thread.
    void beginStart();
    void startReturned(bool started);
    // A stop was made or is waiting for the start.
    bool stopping() const { return didStop || stopAsked.has_value(); }

    // The time recorded since the start came back and the movie's size so far; none
    // before that.
    struct Output {
        double seconds = 0;
        qint64 bytes = 0;
    };
    std::optional<Output> output() const;

private:
    std::optional<RecordingFailure> checkDisplay(const ScreenInfo& screen) const;
    ScreenRecordingDelegate delegate();
    std::optional<QUrl> nonEmptyFile() const;
    void removeMovie() const;

    void recordingFinished();
    void recordingFailed(const ScreenRecordingError& error);
    void streamStopped(const ScreenRecordingError& error);
    void stopFailed(const ScreenRecordingError& error);
    void end(const Ending& ending);

    ScreenRecorder& recorder;
    const Screens& screens;
    const Preferences& preferences;
    const Scheduler& clock;

    std::unique_ptr<ScreenRecording> stream;
    std::optional<QUrl> url;
    bool discard = false;
    bool didStop = false;
    bool starting = false;
    std::optional<bool> stopAsked; // while starting: the stop to make, discarding or not
    std::optional<Scheduler::Duration> startedAt;
    EndHandler onEnd;
};

// The sound fields of a recording: the computer's sound or a microphone, never this
// application's own sound.
void applyRecordingSound(RecordingSound sound, const std::optional<QString>& microphone,
                         ScreenRecordingConfiguration& configuration);

} // namespace quorvel
