#include "platform/audio_resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace quorvel::test {
namespace {

std::vector<float> tone(double frequency, int rate, int count)
{
    std::vector<float> samples(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index)
        samples[static_cast<std::size_t>(index)] =
            static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * frequency * index / rate));
    return samples;
}

// Zero crossings per second, which tells the tone's pitch.
double crossingsPerSecond(const std::vector<float>& samples, int rate)
{
    int crossings = 0;
    for (std::size_t index = 1; index < samples.size(); ++index)
        crossings += (samples[index - 1] < 0) != (samples[index] < 0);
    return crossings * static_cast<double>(rate) / static_cast<double>(samples.size());
}

TEST(AudioResampler, keepsPitchAndDurationAtEveryDeviceRate)
{
    for (const int rate : {8000, 16000, 22050, 44100, 48000}) {
        SCOPED_TRACE(rate);
        AudioResampler resampler(rate);
        const std::vector<float> output = resampler.process(tone(440, rate, rate));
        EXPECT_NEAR(static_cast<double>(output.size()), 16000, 4);
        EXPECT_NEAR(crossingsPerSecond(output, 16000), 880, 10);
    }
}

TEST(AudioResampler, bufferBoundariesChangeNothing)
{
    const std::vector<float> input = tone(300, 44100, 44100);
    AudioResampler whole(44100);
    const std::vector<float> atOnce = whole.process(input);

    AudioResampler pieces(44100);
    std::vector<float> inPieces;
    for (std::size_t offset = 0; offset < input.size(); offset += 1023) {
        const auto piece = pieces.process(
            std::span<const float>(input).subspan(offset, std::min<std::size_t>(1023, input.size() - offset)));
        inPieces.insert(inPieces.end(), piece.begin(), piece.end());
    }
    ASSERT_EQ(inPieces.size(), atOnce.size());
    for (std::size_t index = 0; index < atOnce.size(); ++index)
        ASSERT_FLOAT_EQ(inPieces[index], atOnce[index]) << index;
}

TEST(AudioResampler, stereoIsMixedToMono)
{
    const std::vector<float> interleaved{1.0f, 0.0f, -0.5f, -0.5f, 0.25f, 0.75f};
    EXPECT_EQ(mixToMono(interleaved, 2), (std::vector<float>{0.5f, -0.5f, 0.5f}));
    EXPECT_EQ(mixToMono(interleaved, 1), interleaved);
}

} // namespace
} // namespace quorvel::test
