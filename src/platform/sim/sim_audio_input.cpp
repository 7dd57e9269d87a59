#include "platform/sim/sim_audio_input.h"

namespace quorvel::sim {

class SimAudioInput::Capture final : public AudioCapture {
public:
    Capture(SimAudioInput& input, SampleSink sink)
        : input(input)
        , sink(std::move(sink))
    {
    }
    ~Capture() override { input.open = nullptr; }

    SimAudioInput& input;
    SampleSink sink;
};

SimAudioInput::SimAudioInput() = default;

SimAudioInput::~SimAudioInput() = default;

std::unique_ptr<AudioCapture> SimAudioInput::start(SampleSink sink, QString& error)
{
    if (!startError.isEmpty()) {
        error = startError;
        return nullptr;
    }
    ++opened;
    auto capture = std::make_unique<Capture>(*this, std::move(sink));
    open = capture.get();
    return capture;
}

void SimAudioInput::speak(const std::vector<float>& samples)
{
    if (open)
        open->sink(samples);
}

bool SimAudioInput::isOpen() const
{
    return open != nullptr;
}

} // namespace quorvel::sim
