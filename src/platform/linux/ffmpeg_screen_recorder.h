#pragma once

#include "platform/screen_recorder.h"

#include <QByteArray>

namespace quorvel {

// Records an area of the X display with FFmpeg: the screen grabber of libavdevice, H.264
// through libx264 and MPEG-4 through libavformat; the sound from the PulseAudio (or
// PipeWire) server. Grabbing, encoding and sound each run on a thread of their own.
//
// X11 cannot leave single windows or a single process's sound out of the picture or the
// sound; the recording holds whatever the area shows and the output plays.
class FfmpegScreenRecorder final : public ScreenRecorder {
public:
    FfmpegScreenRecorder(const Screens& screens, QByteArray display);

    Started startCapture(const ScreenRecordingConfiguration& configuration, ScreenRecordingDelegate delegate) override;
    bool canRecord() override { return !display.isEmpty(); }

private:
    const Screens& screens;
    QByteArray display;
};

} // namespace quorvel
