#include "platform/background_queue.h"
#include "platform/linux/pulse_sound_player.h"
#include "platform/wav_sound.h"
#include "support/desktop_parts.h"
#include "support/sound_server.h"

#include <QFile>
#include <QtConcurrent>
#include <QtEndian>

#include <pulse/simple.h>

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

QByteArray le(quint32 value, int bytes)
{
    QByteArray out(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        out[i] = char((value >> (8 * i)) & 0xff);
    return out;
}

QByteArray chunk(const QByteArray& id, const QByteArray& body)
{
    QByteArray out = id + le(quint32(body.size()), 4) + body;
    if (body.size() % 2)
        out += '\0';
    return out;
}

QByteArray format(quint16 kind, quint16 channels, quint32 rate, quint16 bits)
{
    return chunk("fmt ",
                 le(kind, 2) + le(channels, 2) + le(rate, 4) + le(rate * channels * bits / 8, 4) +
                     le(channels * bits / 8, 2) + le(bits, 2));
}

QByteArray wave(const QByteArray& chunks)
{
    return "RIFF" + le(quint32(chunks.size() + 4), 4) + "WAVE" + chunks;
}

struct WavCase {
    const char* what;
    QByteArray file;
    std::optional<WavSound> expected;
};

TEST(WavSoundTest, readsSixteenBitPcmAndRefusesTheRest)
{
    const QByteArray fourSamples("\x01\x00\x02\x00\x03\x00\x04\x00", 8);
    const WavCase cases[] = {
        {"mono", wave(format(1, 1, 22050, 16) + chunk("data", fourSamples)), WavSound{22050, 1, fourSamples}},
        {"stereo", wave(format(1, 2, 44100, 16) + chunk("data", fourSamples)), WavSound{44100, 2, fourSamples}},
        {"an odd-length chunk before the format is skipped with its padding",
         wave(chunk("LIST", "abc") + format(1, 1, 8000, 16) + chunk("data", fourSamples)),
         WavSound{8000, 1, fourSamples}},
        {"a cut-off file keeps its whole frames",
         wave(format(1, 2, 8000, 16)) + "data" + le(64, 4) + fourSamples.left(6),
         WavSound{8000, 2, fourSamples.left(4)}},
        {"floating-point samples", wave(format(3, 1, 8000, 32) + chunk("data", fourSamples)), std::nullopt},
        {"8-bit samples", wave(format(1, 1, 8000, 8) + chunk("data", fourSamples)), std::nullopt},
        {"no channels", wave(format(1, 0, 8000, 16) + chunk("data", fourSamples)), std::nullopt},
        {"samples before their format", wave(chunk("data", fourSamples) + format(1, 1, 8000, 16)), std::nullopt},
        {"no samples", wave(format(1, 1, 8000, 16) + chunk("data", {})), std::nullopt},
        {"no data chunk", wave(format(1, 1, 8000, 16)), std::nullopt},
        {"not a wave", QByteArray("RIFF\x04\x00\x00\x00AVI ", 12), std::nullopt},
        {"empty", {}, std::nullopt},
    };
    for (const WavCase& each : cases)
        EXPECT_EQ(readWav(each.file), each.expected) << each.what;
}

// Every sound the send flow asks for by name is bundled and readable, whatever case the
// name is in.
TEST(PulseSoundPlayerTest, everySoundASendPlaysIsBundled)
{
    for (const char* name : {"Tink", "Basso", "Pop"}) {
        QFile file(PulseSoundPlayer::resourcePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_TRUE(readWav(file.readAll())) << name;
    }
    EXPECT_FALSE(QFile::exists(PulseSoundPlayer::resourcePath(QStringLiteral("Sosumi"))));
}

// The loudest sample heard on the sound server's silent output while `during` runs.
int loudestHeard(const std::function<void()>& during)
{
    const pa_sample_spec heardFormat{PA_SAMPLE_S16LE, 22050, 1};
    int error = 0;
    const QByteArray monitor = (SoundServer::sinkName() + QStringLiteral(".monitor")).toUtf8();
    pa_simple* recorder = pa_simple_new(nullptr, "quorvel-test", PA_STREAM_RECORD, monitor.constData(), "listen",
                                        &heardFormat, nullptr, nullptr, &error);
    if (!recorder)
        return -1;
    QFuture<int> heard = QtConcurrent::run([recorder] {
        int loudest = 0;
        QByteArray block(2205 * 2, '\0'); // a tenth of a second
        for (int read = 0; read < 15; ++read) {
            int error = 0;
            if (pa_simple_read(recorder, block.data(), size_t(block.size()), &error) < 0)
                break;
            for (qsizetype at = 0; at + 1 < block.size(); at += 2)
                loudest = std::max(loudest, std::abs(int(qFromLittleEndian<qint16>(block.constData() + at))));
        }
        return loudest;
    });
    during();
    heard.waitForFinished();
    pa_simple_free(recorder);
    return heard.result();
}

TEST(PulseSoundPlayerDesktopTest, findsASoundServerThatStartsAfterIt)
{
    const QByteArray previous = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:/nonexistent/quorvel-no-sound-server");
    PulseSoundPlayer player;
    player.play(QStringLiteral("Tink")); // no server yet: nothing plays, nothing breaks
    backgroundPool().waitForDone();

    SoundServer server;
    if (!server.unavailableReason().isEmpty()) {
        qputenv("PULSE_SERVER", previous);
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << qPrintable(server.unavailableReason());
    }
    const int loudest = loudestHeard([&] { player.play(QStringLiteral("Tink")); });
    EXPECT_GT(loudest, 100) << "the sound reaches the server that started later";
    backgroundPool().waitForDone();
}

} // namespace
} // namespace quorvel::test
