#include "platform/qt/qt_audio_input.h"

#include "platform/audio_resampler.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>

#include <vector>

namespace quorvel {

namespace {

QAudioFormat wantedFormat()
{
    QAudioFormat format;
    format.setSampleRate(AudioInput::sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Float);
    return format;
}

class QtAudioCapture final : public AudioCapture {
public:
    QtAudioCapture(const QAudioDevice& device, const QAudioFormat& format, AudioInput::SampleSink sink)
        : source(device, format)
        , format(format)
        , resampler(format.sampleRate())
        , sink(std::move(sink))
    {
    }

    ~QtAudioCapture() override { source.stop(); }

    bool open()
    {
        stream = source.start();
        if (!stream || source.error() != QAudio::NoError)
            return false;
        QObject::connect(stream, &QIODevice::readyRead, stream, [this] { deliver(stream->readAll()); });
        return true;
    }

private:
    void deliver(const QByteArray& bytes)
    {
        const int bytesPerSample = format.bytesPerSample();
        if (bytesPerSample <= 0)
            return;
        std::vector<float> interleaved(static_cast<std::size_t>(bytes.size() / bytesPerSample));
        for (std::size_t index = 0; index < interleaved.size(); ++index)
            interleaved[index] =
                format.normalizedSampleValue(bytes.constData() + index * static_cast<std::size_t>(bytesPerSample));
        const std::vector<float> samples = resampler.process(mixToMono(interleaved, format.channelCount()));
        if (!samples.empty())
            sink(samples);
    }

    QAudioSource source;
    QAudioFormat format;
    AudioResampler resampler;
    AudioInput::SampleSink sink;
    QIODevice* stream = nullptr;
};

} // namespace

bool QtAudioInput::hasMicrophone() const
{
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    const QAudioFormat format = device.preferredFormat();
    return !device.isNull() && format.sampleRate() > 0 && format.channelCount() > 0;
}

std::optional<QString> QtAudioInput::microphoneName() const
{
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull() || device.description().isEmpty())
        return std::nullopt;
    return device.description();
}

std::unique_ptr<AudioCapture> QtAudioInput::start(SampleSink sink, QString& error)
{
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    const QAudioFormat format = device.isFormatSupported(wantedFormat()) ? wantedFormat() : device.preferredFormat();
    auto capture = std::make_unique<QtAudioCapture>(device, format, std::move(sink));
    if (!capture->open()) {
        error = QStringLiteral("The microphone “%1” could not be opened.").arg(device.description());
        return nullptr;
    }
    return capture;
}

} // namespace quorvel
