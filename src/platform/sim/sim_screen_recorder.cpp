#include "platform/sim/sim_screen_recorder.h"

#include <QFile>

namespace quorvel::sim {

struct SimScreenRecorder::Session {
    ScreenRecordingConfiguration configuration;
    ScreenRecordingDelegate delegate;
    bool active = true;

    void writeMovie(qint64 bytes) const
    {
        QFile movie(configuration.outputPath);
        if (movie.open(QIODevice::WriteOnly | QIODevice::Truncate))
            movie.write(QByteArray(bytes, 'm'));
    }
};

namespace {

class SimScreenRecording final : public ScreenRecording {
public:
    SimScreenRecording(SimScreenRecorder& recorder, std::shared_ptr<SimScreenRecorder::Session> session)
        : recorder(recorder)
        , session(std::move(session))
    {
    }
    ~SimScreenRecording() override { session->active = false; }

    void stopCapture(std::function<void(std::optional<ScreenRecordingError>)> completion) override
    {
        recorder.stopRequested(std::move(completion));
    }

private:
    SimScreenRecorder& recorder;
    std::shared_ptr<SimScreenRecorder::Session> session;
};

} // namespace

SimScreenRecorder::SimScreenRecorder() = default;
SimScreenRecorder::~SimScreenRecorder() = default;

ScreenRecorder::Started SimScreenRecorder::startCapture(const ScreenRecordingConfiguration& configuration,
                                                        ScreenRecordingDelegate delegate)
{
    latest = configuration;
    if (startError) {
        const ScreenRecordingError error = *std::exchange(startError, std::nullopt);
        return error;
    }
    current = std::make_shared<Session>(Session{configuration, std::move(delegate)});
    current->writeMovie(recordedBytes);
    auto recording = std::make_unique<SimScreenRecording>(*this, current);
    return std::unique_ptr<ScreenRecording>(std::move(recording));
}

void SimScreenRecorder::failNextStart(ScreenRecordingError error)
{
    startError = std::move(error);
}

void SimScreenRecorder::failNextStop(ScreenRecordingError error)
{
    stopError = std::move(error);
}

void SimScreenRecorder::setRecordedBytes(qint64 bytes)
{
    recordedBytes = bytes;
}

bool SimScreenRecorder::isRecording() const
{
    return running() != nullptr;
}

ScreenRecordingConfiguration SimScreenRecorder::lastConfiguration() const
{
    return latest;
}

int SimScreenRecorder::stopRequests() const
{
    return stops;
}

void SimScreenRecorder::stopRequested(std::function<void(std::optional<ScreenRecordingError>)> completion)
{
    ++stops;
    if (stopError) {
        completion(std::exchange(stopError, std::nullopt));
        return;
    }
    completion(std::nullopt);
    finishRecording();
}

std::shared_ptr<SimScreenRecorder::Session> SimScreenRecorder::running() const
{
    return current && current->active ? current : nullptr;
}

void SimScreenRecorder::finishRecording()
{
    if (const auto session = running()) {
        session->active = false;
        session->delegate.didFinishRecording();
    }
}

void SimScreenRecorder::failRecording(const ScreenRecordingError& error)
{
    if (const auto session = running()) {
        session->active = false;
        session->delegate.didFailWithError(error);
    }
}

void SimScreenRecorder::stopByItself(const ScreenRecordingError& error)
{
    if (const auto session = running()) {
        session->active = false;
        session->delegate.didStopWithError(error);
    }
}

} // namespace quorvel::sim
