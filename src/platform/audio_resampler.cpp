#include "platform/audio_resampler.h"

#include <algorithm>

namespace quorvel {

AudioResampler::AudioResampler(int inputRate, int outputRate)
    : inputRate(inputRate)
    , outputRate(outputRate)
{
}

std::vector<float> AudioResampler::process(std::span<const float> input)
{
    held.insert(held.end(), input.begin(), input.end());
    std::vector<float> output;
    if (inputRate == outputRate) {
        output.swap(held);
        return output;
    }
    const long long available = static_cast<long long>(held.size()) * outputRate;
    const long long window = std::max(inputRate, outputRate);
    while (position + window < available) {
        const auto first = static_cast<std::size_t>(position / outputRate);
        float value;
        if (inputRate > outputRate) {
            // The mean over the output sample's span of input.
            const auto last = static_cast<std::size_t>((position + inputRate) / outputRate);
            double sum = 0;
            for (std::size_t index = first; index < last; ++index)
                sum += held[index];
            value = static_cast<float>(sum / static_cast<double>(last - first));
        } else {
            const double fraction = static_cast<double>(position % outputRate) / static_cast<double>(outputRate);
            value = static_cast<float>(held[first] * (1 - fraction) + held[first + 1] * fraction);
        }
        output.push_back(value);
        position += inputRate;
    }
    const auto used = static_cast<std::size_t>(position / outputRate);
    held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(used));
    position -= static_cast<long long>(used) * outputRate;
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
