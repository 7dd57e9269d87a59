#pragma once

#include "platform/screens.h"

#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace quorvel {

// A failure of the desktop's recording machinery, in words the user can read.
struct ScreenRecordingError {
    QString description;

    bool operator==(const ScreenRecordingError&) const = default;
};

// What one recording captures and where it writes the movie (MPEG-4, H.264).
struct ScreenRecordingConfiguration {
    ScreenInfo display;
    QRectF sourceRect; // in the display's own top-left coordinates, in points
    QSize pixelSize; // of the movie's frames
    bool scalesToFit = false; // the source has more pixels than the movie keeps
    int framesPerSecond = 30;
    int queueDepth = 6; // frames waiting for the encoder before new ones are dropped
    bool showsCursor = true;
    bool capturesAudio = false; // the computer's sound: what the default output plays
    bool captureMicrophone = false;
    std::optional<QString> microphoneCaptureDeviceID; // none: the default input
    bool excludesCurrentProcessAudio = true;
    QString outputPath;

    bool operator==(const ScreenRecordingConfiguration&) const = default;
};

// How a recording ends by itself. Called on the recorder's own thread, each at most once
// and never after the recording object is gone.
struct ScreenRecordingDelegate {
    std::function<void()> didFinishRecording;
    std::function<void(const ScreenRecordingError&)> didFailWithError;
    std::function<void(const ScreenRecordingError&)> didStopWithError;
};

// One running recording. Destroying it stops the capture and waits for its thread.
class ScreenRecording {
public:
    virtual ~ScreenRecording() = default;
    // Asks the capture to stop; `completion` runs on any thread, with the error of a stop
    // that could not be made. The movie is complete when the delegate says it finished.
    virtual void stopCapture(std::function<void(std::optional<ScreenRecordingError>)> completion) = 0;
};

class ScreenRecorder {
public:
    using Started = std::variant<std::unique_ptr<ScreenRecording>, ScreenRecordingError>;

    virtual ~ScreenRecorder() = default;
    // Returns once capturing has begun, or with the reason it could not begin (then the
    // delegate is never called).
    virtual Started startCapture(const ScreenRecordingConfiguration& configuration,
                                 ScreenRecordingDelegate delegate) = 0;
    // Whether this machine can record at all: what the offers of a recording follow.
    virtual bool canRecord() = 0;
};

} // namespace quorvel
