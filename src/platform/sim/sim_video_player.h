#pragma once

#include "platform/video_player.h"

#include <QSet>

namespace quorvel {

class Scheduler;
class VideoProbe;

namespace sim {

// Plays a movie of the simulated desktop (the frames its movie reader knows) in the
// scheduler's time, pausing on the last frame. Tests read back what the player was asked.
class SimVideoPlayer final : public VideoPlayer {
public:
    // `latest` names the player made last; this one clears it when it goes.
    SimVideoPlayer(Scheduler& scheduler, const VideoProbe& movies, QString path, double length, bool lengthKnown,
                   std::weak_ptr<SimVideoPlayer*> latest);
    ~SimVideoPlayer() override;

    Status status() const override { return current; }
    void play() override;
    void pause() override;
    void seek(double seconds) override;
    double position() const override;
    double duration() const override;
    QImage frame() const override;
    QString error() const override { return {}; }

    // What a test may do that the real player does on its own: wait before playing, as a
    // player does while it loads.
    void setStatus(Status status);
    // The seeks asked for, in order.
    const QList<double>& seeks() const { return seekLog; }

private:
    void scheduleEnd();

    Scheduler& scheduler;
    const VideoProbe& movies;
    QString path;
    double length;
    bool lengthKnown;
    Status current = Status::paused;
    double startPosition = 0;
    double startedAt = 0; // the scheduler's time in seconds when playing began
    quint64 endTimer = 0;
    QList<double> seekLog;
    std::weak_ptr<SimVideoPlayer*> latest;
};

class SimVideoPlayers final : public VideoPlayers {
public:
    // Plays the movies that `movies` knows.
    SimVideoPlayers(Scheduler& scheduler, const VideoProbe& movies);

    std::unique_ptr<VideoPlayer> open(const QUrl& file, QString& error) override;

    // The player of this movie never tells its length, as for a file whose length is
    // written only at its end.
    void hideLengthOf(const QString& path) { hidden.insert(path); }
    // The player made last, while it lives.
    SimVideoPlayer* lastPlayer() const { return *last; }

private:
    Scheduler& scheduler;
    const VideoProbe& movies;
    QSet<QString> hidden;
    std::shared_ptr<SimVideoPlayer*> last = std::make_shared<SimVideoPlayer*>(nullptr);
};

} // namespace sim
} // namespace quorvel
