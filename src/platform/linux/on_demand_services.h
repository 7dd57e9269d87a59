#pragma once

#include "platform/audio_input.h"
#include "platform/linux/backend_entry_points.h"
#include "platform/linux/on_demand_backend.h"
#include "platform/movie_frames.h"
#include "platform/scheduler.h"
#include "platform/screen_recorder.h"
#include "platform/sound_player.h"
#include "platform/speech_recognizer.h"
#include "platform/text_recognizer.h"
#include "platform/video_player.h"
#include "platform/video_probe.h"

#include <QMutex>

// The services whose backends are loaded on first use. Each one forwards to its backend and,
// when the backend's module cannot be loaded, fails the way its interface fails, with the
// reason in words the user can read.

namespace quorvel {

class OnDemandScreenRecorder final : public ScreenRecorder {
public:
    OnDemandScreenRecorder(const Screens& screens, QByteArray display);
    Started startCapture(const ScreenRecordingConfiguration& configuration, ScreenRecordingDelegate delegate) override;
    // The recording module loads and has a display to record.
    bool canRecord() override;

private:
    const Screens& screens;
    const QByteArray display;
    OnDemandBackend<decltype(&quorvel_make_screen_recorder)> backend;
};

class OnDemandVideoProbe final : public VideoProbe {
public:
    OnDemandVideoProbe();
    std::optional<double> duration(const QString& path) const override;
    QImage frameAt(const QString& path, double seconds, QSize bounds) const override;

private:
    mutable OnDemandBackend<decltype(&quorvel_make_video_probe)> backend;
};

class OnDemandSpeechRecognizer final : public SpeechRecognizer {
public:
    OnDemandSpeechRecognizer();
    QStringList supportedLocales() const override;
    QStringList installedLocales() const override;
    void prepare(const QString& locale, const QStringList& phrases, Recognition::Listener listener,
                 const QObject* context, std::function<void(Prepared)> done) override;

private:
    mutable OnDemandBackend<decltype(&quorvel_make_speech_recognizer)> backend;
};

class OnDemandTextRecognizer final : public TextRecognizer {
public:
    explicit OnDemandTextRecognizer(double pixelsPerPoint);
    TextRecognitionResult recognize(const QImage& image, const TextRecognitionOptions& options) override;
    void warmUp() override;
    void warmUpReaders(int readers) override;
    // Counted here until the module is loaded, so that a text action does not load it on
    // the main thread; handed on once it is.
    void beginLongReading() override;
    void endLongReading() override;

private:
    // The module's recogniser, loaded now if it was not, with the long readings under way.
    TextRecognizer* recognizer();

    const double pixelsPerPoint;
    OnDemandBackend<decltype(&quorvel_make_text_recognizer)> backend;
    QMutex readingsMutex;
    TextRecognizer* loaded = nullptr; // once the module's recogniser has the long readings
    int longReadings = 0;
};

class OnDemandAudioInput final : public AudioInput {
public:
    OnDemandAudioInput();
    bool hasMicrophone() const override;
    std::optional<QString> microphoneName() const override;
    std::unique_ptr<AudioCapture> start(SampleSink sink, QString& error) override;

private:
    mutable OnDemandBackend<decltype(&quorvel_make_audio_input)> backend;
};

class OnDemandSoundPlayer final : public SoundPlayer {
public:
    OnDemandSoundPlayer();
    void play(const QString& name) override;

private:
    OnDemandBackend<decltype(&quorvel_make_sound_player)> backend;
};

// Movies play on the scheduler's clock from pictures that the recording module decodes.
class OnDemandVideoPlayers final : public VideoPlayers {
public:
    explicit OnDemandVideoPlayers(Scheduler& scheduler);
    std::unique_ptr<VideoPlayer> open(const QUrl& file, QString& error) override;

private:
    Scheduler& scheduler;
    OnDemandBackend<decltype(&quorvel_make_movie_decoders)> backend;
};

} // namespace quorvel
