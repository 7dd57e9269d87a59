#include "platform/linux/pulse_sound_player.h"

#include "platform/background_queue.h"

#include <QFile>
#include <QLoggingCategory>

#include <pulse/error.h>
#include <pulse/simple.h>

namespace quorvel {

namespace {

Q_LOGGING_CATEGORY(logSound, "app.quorvel.sound")

void playOnServer(const WavSound& sound)
{
    const pa_sample_spec format{PA_SAMPLE_S16LE, quint32(sound.sampleRate), quint8(sound.channels)};
    int error = 0;
    pa_simple* stream =
        pa_simple_new(nullptr, "Quorvel", PA_STREAM_PLAYBACK, nullptr, "Sound", &format, nullptr, nullptr, &error);
    if (!stream) {
        qCInfo(logSound, "no sound server to play on: %s", pa_strerror(error));
        return;
    }
    if (pa_simple_write(stream, sound.samples.constData(), size_t(sound.samples.size()), &error) < 0 ||
        pa_simple_drain(stream, &error) < 0)
        qCWarning(logSound, "a sound was cut short: %s", pa_strerror(error));
    pa_simple_free(stream);
}

} // namespace

QString PulseSoundPlayer::resourcePath(const QString& name)
{
    return QStringLiteral(":/sounds/%1.wav").arg(name.toLower());
}

void PulseSoundPlayer::play(const QString& name)
{
    std::shared_ptr<const WavSound>& sound = loaded[name];
    if (!sound) {
        QFile file(resourcePath(name));
        const auto read = file.open(QIODevice::ReadOnly) ? readWav(file.readAll()) : std::nullopt;
        if (!read) {
            loaded.remove(name);
            qCWarning(logSound, "There is no sound called \"%s\"", qPrintable(name));
            return;
        }
        sound = std::make_shared<const WavSound>(*read);
    }
    runInBackground(QualityOfService::userInitiated, [sound] { playOnServer(*sound); });
}

} // namespace quorvel
