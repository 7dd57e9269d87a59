#pragma once

#include "capture/capture_error.h"
#include "model/settings/capture_choices.h"
#include "platform/screen_recorder.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace quorvel {

class Preferences;
class Scheduler;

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
    // start, after a failed one, or once stopping has begun.
    void stop(bool discard);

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
    EndHandler onEnd;
};

// The sound fields of a recording: the computer's sound or a microphone, never this
// application's own sound.
void applyRecordingSound(RecordingSound sound, const std::optional<QString>& microphone,
                         ScreenRecordingConfiguration& configuration);

} // namespace quorvel
