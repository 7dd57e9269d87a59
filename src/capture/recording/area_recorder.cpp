#include "capture/recording/area_recorder.h"

#include "capture/recording/recording_layout.h"
#include "model/history/handoffs_folder.h"
#include "model/settings/preferences.h"
#include "platform/main_queue.h"
#include "platform/scheduler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace quorvel {

void applyRecordingSound(RecordingSound sound, const std::optional<QString>& microphone,
                         ScreenRecordingConfiguration& configuration)
{
    configuration.capturesAudio = sound == RecordingSound::computer;
    configuration.captureMicrophone = sound == RecordingSound::microphone;
    configuration.microphoneCaptureDeviceID =
        sound == RecordingSound::microphone ? microphone : std::optional<QString>();
    configuration.excludesCurrentProcessAudio = true;
}

AreaRecorder::AreaRecorder(ScreenRecorder& recorder, const Screens& screens, const Preferences& preferences,
                           const Scheduler& clock)
    : recorder(recorder)
    , screens(screens)
    , preferences(preferences)
    , clock(clock)
{
}

AreaRecorder::~AreaRecorder() = default;

std::optional<RecordingFailure> AreaRecorder::start(const ScreenInfo& screen, const QRectF& area, RecordingSound sound,
                                                    const std::optional<QString>& microphone, EndHandler handler)
{
    if (area.width() < minimumRecordingSide || area.height() < minimumRecordingSide)
        return CaptureError::regionTooSmall;
    if (auto unavailable = checkDisplay(screen))
        return unavailable;

    const VideoQuality quality = preferences.videoQuality();
    const RecordingSize size = recordingSize(area.size(), screen.scale, quality);
    ScreenRecordingConfiguration configuration;
    configuration.display = screen;
    configuration.sourceRect = recordingSourceRect(area, screen.frame);
    configuration.pixelSize = size.pixels;
    configuration.scalesToFit = size.scalesToFit;
    configuration.framesPerSecond = framesPerSecond(quality);
    configuration.queueDepth = 6;
    configuration.showsCursor = true;
    applyRecordingSound(sound, microphone, configuration);

    const QString name = recordingFileName(clock.currentDateTime(), QUuid::createUuid());
    const QUrl file = QUrl::fromLocalFile(QDir(HandoffsFolder::url().toLocalFile()).filePath(name));
    configuration.outputPath = file.toLocalFile();

    ScreenRecorder::Started started = recorder.startCapture(configuration, delegate());
    if (auto* error = std::get_if<ScreenRecordingError>(&started))
        return *error;
    url = file;
    stream = std::move(std::get<std::unique_ptr<ScreenRecording>>(started));
    onEnd = std::move(handler);
    return std::nullopt;
}

// The screen must still be one of the desktop's. On X11 nothing can be left out of the
// picture by window, so the recording covers the display as it is; our own panels keep
// outside the area instead.
std::optional<RecordingFailure> AreaRecorder::checkDisplay(const ScreenInfo& screen) const
{
    for (const ScreenInfo& present : screens.screens()) {
        if (present.name == screen.name)
            return std::nullopt;
    }
    return CaptureError::displayUnavailable;
}

// The recorder calls these on its own thread; everything after the start changes on the
// main thread.
ScreenRecordingDelegate AreaRecorder::delegate()
{
    return {
        [this] { performOnMainRunLoop(this, [this] { recordingFinished(); }); },
        [this](const ScreenRecordingError& error) {
            performOnMainRunLoop(this, [this, error] { recordingFailed(error); });
        },
        [this](const ScreenRecordingError& error) {
            performOnMainRunLoop(this, [this, error] { streamStopped(error); });
        },
    };
}

void AreaRecorder::beginStart()
{
    starting = true;
    stopAsked.reset();
}

void AreaRecorder::startReturned(bool started)
{
    starting = false;
    if (started)
        startedAt = clock.now();
    if (const std::optional<bool> asked = std::exchange(stopAsked, std::nullopt); asked && started)
        stop(*asked);
}

std::optional<AreaRecorder::Output> AreaRecorder::output() const
{
    if (!startedAt || !url)
        return std::nullopt;
    const double seconds = std::chrono::duration<double>(clock.now() - *startedAt).count();
    return Output{seconds, QFileInfo(url->toLocalFile()).size()};
}

void AreaRecorder::stop(bool discardRecording)
{
    if (starting) {
        stopAsked = discardRecording || stopAsked.value_or(false);
        return;
    }
    if (!stream || didStop)
        return;
    didStop = true;
    discard = discardRecording;
    stream->stopCapture([this](std::optional<ScreenRecordingError> error) {
        if (error)
            performOnMainRunLoop(this, [this, error = *error] { stopFailed(error); });
    });
}

std::optional<QUrl> AreaRecorder::nonEmptyFile() const
{
    if (url && QFileInfo(url->toLocalFile()).size() >= 1)
        return url;
    return std::nullopt;
}

// A thrown-away recording leaves nothing behind, not even an empty file. A failed
// removal is ignored.
void AreaRecorder::removeMovie() const
{
    if (url)
        QFile::remove(url->toLocalFile());
}

void AreaRecorder::recordingFinished()
{
    if (!onEnd)
        return;
    const std::optional<QUrl> file = nonEmptyFile();
    if (discard) {
        removeMovie();
        end(Discarded{});
    } else if (file) {
        end(Finished{*file});
    } else {
        end(Failed{CaptureError::emptyRecording, std::nullopt});
    }
}

void AreaRecorder::recordingFailed(const ScreenRecordingError& error)
{
    end(Failed{error, nonEmptyFile()});
}

void AreaRecorder::streamStopped(const ScreenRecordingError& error)
{
    didStop = true;
    end(Failed{error, nonEmptyFile()});
}

void AreaRecorder::stopFailed(const ScreenRecordingError& error)
{
    end(Failed{error, nonEmptyFile()});
}

void AreaRecorder::end(const Ending& ending)
{
    EndHandler handler = std::exchange(onEnd, nullptr);
    stream.reset();
    if (std::holds_alternative<Failed>(ending) && discard) {
        removeMovie();
        if (handler)
            handler(Discarded{});
        return;
    }
    if (handler)
        handler(ending);
}

} // namespace quorvel
