#include "platform/linux/on_demand_services.h"

#include "platform/paced_video_player.h"

#include <QImage>
#include <QMutexLocker>

namespace quorvel {

namespace {

const QString recordingModule = QStringLiteral("libquorvel_recording.so");
const QString speechModule = QStringLiteral("libquorvel_speech.so");
const QString textRecognitionModule = QStringLiteral("libquorvel_text_recognition.so");
const QString soundModule = QStringLiteral("libquorvel_sound.so");

} // namespace

OnDemandScreenRecorder::OnDemandScreenRecorder(const Screens& screens, QByteArray display)
    : screens(screens)
    , display(std::move(display))
    , backend(recordingModule, "quorvel_make_screen_recorder", QStringLiteral("screen recorder"))
{
}

ScreenRecorder::Started OnDemandScreenRecorder::startCapture(const ScreenRecordingConfiguration& configuration,
                                                             ScreenRecordingDelegate delegate)
{
    if (ScreenRecorder* recorder = backend.get(screens, display))
        return recorder->startCapture(configuration, std::move(delegate));
    return ScreenRecordingError{backend.failure()};
}

bool OnDemandScreenRecorder::canRecord()
{
    ScreenRecorder* recorder = backend.get(screens, display);
    return recorder && recorder->canRecord();
}

OnDemandVideoProbe::OnDemandVideoProbe()
    : backend(recordingModule, "quorvel_make_video_probe", QStringLiteral("movie reader"))
{
}

std::optional<double> OnDemandVideoProbe::duration(const QString& path) const
{
    if (VideoProbe* reader = backend.get())
        return reader->duration(path);
    return std::nullopt;
}

QImage OnDemandVideoProbe::frameAt(const QString& path, double seconds, QSize bounds) const
{
    if (VideoProbe* reader = backend.get())
        return reader->frameAt(path, seconds, bounds);
    return {};
}

OnDemandSpeechRecognizer::OnDemandSpeechRecognizer()
    : backend(speechModule, "quorvel_make_speech_recognizer", QStringLiteral("speech recogniser"))
{
}

QStringList OnDemandSpeechRecognizer::supportedLocales() const
{
    SpeechRecognizer* recognizer = backend.get();
    return recognizer ? recognizer->supportedLocales() : QStringList();
}

QStringList OnDemandSpeechRecognizer::installedLocales() const
{
    SpeechRecognizer* recognizer = backend.get();
    return recognizer ? recognizer->installedLocales() : QStringList();
}

void OnDemandSpeechRecognizer::prepare(const QString& locale, const QStringList& phrases,
                                       Recognition::Listener listener, const QObject* context,
                                       std::function<void(Prepared)> done)
{
    if (SpeechRecognizer* recognizer = backend.get())
        return recognizer->prepare(locale, phrases, std::move(listener), context, std::move(done));
    done(Prepared{.recognition = nullptr, .failure = Failure::failed, .message = backend.failure()});
}

OnDemandTextRecognizer::OnDemandTextRecognizer(double pixelsPerPoint)
    : pixelsPerPoint(pixelsPerPoint)
    , backend(textRecognitionModule, "quorvel_make_text_recognizer", QStringLiteral("text recogniser"))
{
}

TextRecognizer* OnDemandTextRecognizer::recognizer()
{
    TextRecognizer* made = backend.get(pixelsPerPoint);
    const QMutexLocker locker(&readingsMutex);
    if (made && !loaded) {
        loaded = made;
        for (int reading = 0; reading < longReadings; ++reading)
            loaded->beginLongReading();
    }
    return made;
}

TextRecognitionResult OnDemandTextRecognizer::recognize(const QImage& image, const TextRecognitionOptions& options)
{
    if (TextRecognizer* made = recognizer())
        return made->recognize(image, options);
    return TextRecognitionError{backend.failure()};
}

void OnDemandTextRecognizer::warmUp()
{
    // Nothing at launch: the engine's libraries and models would keep some forty megabytes
    // in the idle tray. A text action loads its readers while the user drags
    // (`warmUpReaders`), and anything else that reads loads them on its first read.
}

void OnDemandTextRecognizer::warmUpReaders(int readers)
{
    if (TextRecognizer* made = recognizer())
        made->warmUpReaders(readers);
}

void OnDemandTextRecognizer::beginLongReading()
{
    const QMutexLocker locker(&readingsMutex);
    ++longReadings;
    if (loaded)
        loaded->beginLongReading();
}

void OnDemandTextRecognizer::endLongReading()
{
    const QMutexLocker locker(&readingsMutex);
    --longReadings;
    if (loaded)
        loaded->endLongReading();
}

OnDemandAudioInput::OnDemandAudioInput()
    : backend(soundModule, "quorvel_make_audio_input", QStringLiteral("microphone input"))
{
}

bool OnDemandAudioInput::hasMicrophone() const
{
    AudioInput* input = backend.get();
    return input && input->hasMicrophone();
}

std::optional<QString> OnDemandAudioInput::microphoneName() const
{
    AudioInput* input = backend.get();
    return input ? input->microphoneName() : std::nullopt;
}

std::unique_ptr<AudioCapture> OnDemandAudioInput::start(SampleSink sink, QString& error)
{
    if (AudioInput* input = backend.get())
        return input->start(std::move(sink), error);
    error = backend.failure();
    return nullptr;
}

OnDemandSoundPlayer::OnDemandSoundPlayer()
    : backend(soundModule, "quorvel_make_sound_player", QStringLiteral("sound player"))
{
}

void OnDemandSoundPlayer::play(const QString& name)
{
    if (SoundPlayer* player = backend.get())
        player->play(name);
}

OnDemandVideoPlayers::OnDemandVideoPlayers(Scheduler& scheduler)
    : scheduler(scheduler)
    , backend(recordingModule, "quorvel_make_movie_decoders", QStringLiteral("movie player"))
{
}

std::unique_ptr<VideoPlayer> OnDemandVideoPlayers::open(const QUrl& file, QString& error)
{
    MovieDecoders* decoders = backend.get();
    if (!decoders) {
        error = backend.failure();
        return nullptr;
    }
    std::unique_ptr<MovieFrames> frames = decoders->open(file.toLocalFile(), error);
    if (!frames)
        return nullptr;
    return std::make_unique<PacedVideoPlayer>(std::move(frames), scheduler);
}

} // namespace quorvel
