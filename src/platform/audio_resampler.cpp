#include "audio_resampler.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

AudioResampler::AudioResampler(int inputRate, int outputRate)
    : step(static_cast<double>(inputRate) / outputRate)
{
}

std::vector<float> AudioResampler::process(std::span<const float> input)
{
    held.insert(held.end(), input.begin(), input.end());
    std::vector<float> output;
    if (step == 1.0) {
        output.swap(held);
        return output;
    }
    const double window = std::max(step, 1.0);
    while (position + window < static_cast<double>(held.size())) {
        float value;
        if (step > 1.0) {
            // The mean over the output sample's span of input.
            const auto first = static_cast<std::size_t>(position);
            const auto last = static_cast<std::size_t>(position + step);
            double sum = 0;
            for (std::size_t index = first; index < last; ++index)
                sum += held[index];
            value = static_cast<float>(sum / static_cast<double>(last - first));
        } else {
            const auto index = static_cast<std::size_t>(position);
            const double fraction = position - static_cast<double>(index);
            value = static_cast<float>(held[index] * (1 - fraction) + held[index + 1] * fraction);
        }
        output.push_back(value);
        position += step;
    }
    const auto used = static_cast<std::size_t>(position);
    held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(used));
    position -= static_cast<double>(used);
    return output;
}

std::vector<float> mixToMono(std::span<const float> interleaved, int channels)
{
    if (channels <= 1)
        return {interleaved.begin(), interleaved.end()};
    std::vector<float> mono(interleaved.size() / static_cast<std::size_t>(channels));
    for (std::size_t frame = 0; frame < mono.size(); ++frame) {
        float sum = 0;
        for (int channel = 0; channel < channels; ++channel)
            sum += interleaved[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)];
        mono[frame] = sum / static_cast<float>(channels);
    }
    return mono;
}

} // namespace quorvel
