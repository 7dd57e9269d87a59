#include "platform/sim/sim_video_player.h"

#include "platform/scheduler.h"
#include "platform/video_probe.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace quorvel::sim {

namespace {

double secondsOf(Scheduler::Duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

} // namespace

SimVideoPlayer::SimVideoPlayer(Scheduler& scheduler, const VideoProbe& movies, QString path, double length,
                               bool lengthKnown, std::weak_ptr<SimVideoPlayer*> latest)
    : scheduler(scheduler)
    , movies(movies)
    , path(std::move(path))
    , length(length)
    , lengthKnown(lengthKnown)
    , latest(std::move(latest))
{
}

SimVideoPlayer::~SimVideoPlayer()
{
    scheduler.cancel(endTimer);
    if (const auto slot = latest.lock(); slot && *slot == this)
        *slot = nullptr;
}

double SimVideoPlayer::position() const
{
    if (current != Status::playing)
        return startPosition;
    return std::min(length, startPosition + secondsOf(scheduler.now()) - startedAt);
}

double SimVideoPlayer::duration() const
{
    return lengthKnown ? length : std::numeric_limits<double>::quiet_NaN();
}

void SimVideoPlayer::play()
{
    if (current == Status::playing)
        return;
    startedAt = secondsOf(scheduler.now());
    current = Status::playing;
    scheduleEnd();
    changed(Change::status);
}

void SimVideoPlayer::pause()
{
    if (current == Status::paused)
        return;
    startPosition = position();
    current = Status::paused;
    scheduler.cancel(endTimer);
    changed(Change::status);
}

void SimVideoPlayer::seek(double seconds)
{
    seekLog.append(seconds);
    startPosition = std::clamp(seconds, 0.0, length);
    startedAt = secondsOf(scheduler.now());
    if (current == Status::playing)
        scheduleEnd();
    changed(Change::frame);
}

void SimVideoPlayer::setStatus(Status status)
{
    if (status == Status::playing) {
        play();
        return;
    }
    startPosition = position();
    scheduler.cancel(endTimer);
    current = status;
    changed(Change::status);
}

void SimVideoPlayer::scheduleEnd()
{
    scheduler.cancel(endTimer);
    const auto left = std::chrono::duration<double>(std::max(0.0, length - startPosition));
    endTimer = scheduler.after(std::chrono::duration_cast<Scheduler::Duration>(left), [this] {
        // Stops on the last frame.
        startPosition = length;
        current = Status::paused;
        changed(Change::status);
    });
}

QImage SimVideoPlayer::frame() const
{
    return movies.frameAt(path, position(), QSize(640, 360));
}

SimVideoPlayers::SimVideoPlayers(Scheduler& scheduler, const VideoProbe& movies)
    : scheduler(scheduler)
    , movies(movies)
{
}

std::unique_ptr<VideoPlayer> SimVideoPlayers::open(const QUrl& file, QString& error)
{
    const QString path = file.toLocalFile();
    const std::optional<double> seconds = movies.duration(path);
    if (!seconds) {
        error = QStringLiteral("The movie could not be opened.");
        return nullptr;
    }
    auto player = std::make_unique<SimVideoPlayer>(scheduler, movies, path, *seconds, !hidden.contains(path), last);
    *last = player.get();
    return player;
}

} // namespace quorvel::sim
