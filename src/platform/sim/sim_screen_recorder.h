#pragma once

#include "platform/screen_recorder.h"

#include <QByteArray>

namespace quorvel::sim {

// A scripted recorder: a start writes a movie of the scripted length at once, a successful
// stop reports it finished; tests fail starts and stops, and make a running recording fail or
// stop by itself.
class SimScreenRecorder final : public ScreenRecorder {
public:
    SimScreenRecorder();
    ~SimScreenRecorder() override;

    Started startCapture(const ScreenRecordingConfiguration& configuration, ScreenRecordingDelegate delegate) override;

    bool canRecord() override { return records; }
    // Scripts a machine that cannot record at all.
    void setCanRecord(bool can) { records = can; }

    // Scripts the next start or stop to fail with `error`.
    void failNextStart(ScreenRecordingError error);
    void failNextStop(ScreenRecordingError error);
    // How many bytes the movies of later starts hold (1024 unless set).
    void setRecordedBytes(qint64 bytes);

    bool isRecording() const;
    // The configuration of the latest start that was asked for.
    ScreenRecordingConfiguration lastConfiguration() const;
    int stopRequests() const;

    // Events of the running recording, as the desktop would send them.
    void finishRecording();
    void failRecording(const ScreenRecordingError& error);
    void stopByItself(const ScreenRecordingError& error);

    struct Session;
    // A stop asked for by the running recording.
    void stopRequested(std::function<void(std::optional<ScreenRecordingError>)> completion);

private:
    std::shared_ptr<Session> running() const;

    std::shared_ptr<Session> current;
    std::optional<ScreenRecordingError> startError;
    std::optional<ScreenRecordingError> stopError;
    ScreenRecordingConfiguration latest;
    qint64 recordedBytes = 1024;
    int stops = 0;
    bool records = true;
};

} // namespace quorvel::sim
