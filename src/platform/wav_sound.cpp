#include "platform/wav_sound.h"

#include <QtEndian>

namespace quorvel {

namespace {

constexpr quint16 pcmFormat = 1;

quint32 le32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 le16(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

} // namespace

std::optional<WavSound> readWav(const QByteArray& file)
{
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<WavSound> sound;
    bool formatRead = false;
    qsizetype at = 12;
    while (at + 8 <= file.size()) {
        const QByteArray id = file.mid(at, 4);
        const quint32 length = le32(file, at + 4);
        const qsizetype body = at + 8;
        const qsizetype available = std::min<qsizetype>(length, file.size() - body);
        if (id == "fmt ") {
            if (available < 16 || le16(file, body) != pcmFormat || le16(file, body + 14) != 16)
                return std::nullopt;
            sound = WavSound{int(le32(file, body + 4)), int(le16(file, body + 2)), {}};
            formatRead = sound->channels > 0 && sound->sampleRate > 0;
            if (!formatRead)
                return std::nullopt;
        } else if (id == "data") {
            if (!formatRead)
                return std::nullopt;
            // A file cut short keeps the whole frames it still has.
            const qsizetype frameBytes = qsizetype(sound->channels) * 2;
            sound->samples = file.mid(body, available - available % frameBytes);
            if (sound->samples.isEmpty())
                return std::nullopt;
            return sound;
        }
        // Chunks are padded to an even length.
        at = body + qsizetype(length) + (length & 1);
    }
    return std::nullopt;
}

} // namespace quorvel
