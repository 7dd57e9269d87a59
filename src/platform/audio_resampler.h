#pragma once

#include <span>
#include <vector>

namespace quorvel {

// Turns one stream of mono samples at the device's rate into 16 kHz by linear
// interpolation, averaging the samples of each output step when shrinking so that
// high tones do not fold back as noise. Keeps its position between buffers.
class AudioResampler {
public:
    explicit AudioResampler(int inputRate, int outputRate = 16000);

    std::vector<float> process(std::span<const float> input);

private:
    // Positions count in 1/outputRate of an input sample, so that they stay exact however
    // the stream is cut into buffers.
    long long inputRate;
    long long outputRate;
    long long position = 0; // of the next output sample, from the first held sample
    std::vector<float> held; // input not yet used up
};

// The average of the channels of interleaved frames.
std::vector<float> mixToMono(std::span<const float> interleaved, int channels);

} // namespace quorvel
