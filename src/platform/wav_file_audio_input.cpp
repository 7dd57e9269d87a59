#include "platform/wav_file_audio_input.h"

#include "platform/audio_resampler.h"

#include <QFile>
#include <QtEndian>

#include <cstring>
#include <thread>

namespace quorvel {

namespace {

constexpr std::size_t chunkFrames = AudioInput::sampleRate / 10;

struct WavFormat {
    quint16 encoding = 0; // 1 integer PCM, 3 float
    quint16 channels = 0;
    quint32 rate = 0;
    quint16 bits = 0;
};

std::vector<float> decode(const QByteArray& data, const WavFormat& format)
{
    std::vector<float> values;
    if (format.encoding == 1 && format.bits == 16) {
        values.resize(static_cast<std::size_t>(data.size()) / 2);
        for (std::size_t index = 0; index < values.size(); ++index)
            values[index] = qFromLittleEndian<qint16>(data.constData() + 2 * index) / 32768.0f;
    } else if (format.encoding == 3 && format.bits == 32) {
        values.resize(static_cast<std::size_t>(data.size()) / 4);
        for (std::size_t index = 0; index < values.size(); ++index) {
            const quint32 bits = qFromLittleEndian<quint32>(data.constData() + 4 * index);
            std::memcpy(&values[index], &bits, sizeof(float));
        }
    }
    return values;
}

} // namespace

class WavFileAudioInput::Playback final : public AudioCapture {
public:
    Playback(WavFileAudioInput& input, SampleSink sink)
        : worker([this, &input, sink = std::move(sink)] {
            const std::span<const float> all(input.samples);
            for (std::size_t offset = 0; offset < all.size() && !stopping; offset += chunkFrames)
                sink(all.subspan(offset, std::min(chunkFrames, all.size() - offset)));
            input.drained = !stopping;
        })
    {
    }
    ~Playback() override
    {
        stopping = true;
        worker.join();
    }

private:
    std::atomic<bool> stopping{false};
    std::thread worker;
};

WavFileAudioInput::WavFileAudioInput(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        readProblem = file.errorString();
        return;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
        readProblem = QStringLiteral("Not a WAV file.");
        return;
    }
    WavFormat format;
    QByteArray data;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const auto size = static_cast<qsizetype>(qFromLittleEndian<quint32>(bytes.constData() + at + 4));
        const QByteArray body = bytes.mid(at + 8, size);
        if (id == "fmt " && body.size() >= 16) {
            format.encoding = qFromLittleEndian<quint16>(body.constData());
            format.channels = qFromLittleEndian<quint16>(body.constData() + 2);
            format.rate = qFromLittleEndian<quint32>(body.constData() + 4);
            format.bits = qFromLittleEndian<quint16>(body.constData() + 14);
        } else if (id == "data") {
            data = body;
        }
        at += 8 + size + (size & 1);
    }
    const std::vector<float> interleaved = decode(data, format);
    if (interleaved.empty() || format.channels == 0 || format.rate == 0) {
        readProblem = QStringLiteral("The WAV file holds no 16-bit or float samples.");
        return;
    }
    AudioResampler resampler(static_cast<int>(format.rate));
    samples = resampler.process(mixToMono(interleaved, format.channels));
    samples.resize(samples.size() + sampleRate, 0.0f);
}

std::unique_ptr<AudioCapture> WavFileAudioInput::start(SampleSink sink, QString& error)
{
    if (samples.empty()) {
        error = readProblem;
        return nullptr;
    }
    drained = false;
    return std::make_unique<Playback>(*this, std::move(sink));
}

} // namespace quorvel
