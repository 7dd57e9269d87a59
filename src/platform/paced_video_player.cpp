#include "platform/paced_video_player.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quorvel {

PacedVideoPlayer::PacedVideoPlayer(std::unique_ptr<MovieFrames> frames, Scheduler& scheduler)
    : frames(std::move(frames))
    , scheduler(scheduler)
{
    this->frames->setOnArrival([this] { present(); });
    present();
}

PacedVideoPlayer::~PacedVideoPlayer()
{
    frames->setOnArrival(nullptr);
}

VideoPlayer::Status PacedVideoPlayer::status() const
{
    return playing ? Status::playing : Status::paused;
}

void PacedVideoPlayer::play()
{
    if (playing)
        return;
    playing = true;
    startedAt = scheduler.now();
    changed(Change::status);
    present();
}

void PacedVideoPlayer::pause()
{
    if (!playing)
        return;
    origin = position();
    playing = false;
    wake.cancel();
    changed(Change::status);
}

void PacedVideoPlayer::seek(double seconds)
{
    origin = clamped(seconds);
    startedAt = scheduler.now();
    awaitingPicture = true;
    frames->seek(origin);
    present();
}

double PacedVideoPlayer::position() const
{
    return clamped(clock());
}

double PacedVideoPlayer::clock() const
{
    if (!playing)
        return origin;
    return origin + std::chrono::duration<double>(scheduler.now() - startedAt).count();
}

double PacedVideoPlayer::clamped(double seconds) const
{
    const double length = frames->duration();
    seconds = std::max(seconds, 0.0);
    return std::isfinite(length) && length > 0 ? std::min(seconds, length) : seconds;
}

void PacedVideoPlayer::present()
{
    wake.cancel();
    if (awaitingPicture) {
        const std::optional<double> next = frames->nextTime();
        if (next) {
            awaitingPicture = false;
            if (const auto picture = frames->takeUpTo(std::max(*next, clock())))
                show(*picture);
        } else if (frames->exhausted()) {
            awaitingPicture = false;
        } else {
            return; // the decoder is still on its way to the place
        }
    }
    if (!playing)
        return;

    const double at = clock();
    if (const auto picture = frames->takeUpTo(at))
        show(*picture);
    auto wakeIn = [this](double seconds) {
        const auto delay = std::chrono::duration<double>(std::max(seconds, 0.001));
        wake.start(scheduler, std::chrono::duration_cast<Scheduler::Duration>(delay), [this] { present(); });
    };
    if (const std::optional<double> next = frames->nextTime()) {
        wakeIn(*next - at);
        return;
    }
    if (!frames->exhausted())
        return; // woken by the next picture's arrival
    const double length = frames->duration();
    if (frames->error().isEmpty() && std::isfinite(length) && at < length) {
        wakeIn(length - at); // the last picture stays up for its own time
        return;
    }
    finish();
}

void PacedVideoPlayer::show(const MovieFrames::Picture& picture)
{
    current = picture.image;
    changed(Change::frame);
}

void PacedVideoPlayer::finish()
{
    origin = position();
    playing = false;
    changed(Change::status);
}

} // namespace quorvel
