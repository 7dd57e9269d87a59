#pragma once

#include "platform/movie_frames.h"
#include "platform/scheduler.h"
#include "platform/video_player.h"

namespace quorvel {

// Plays decoded pictures on the scheduler's clock: each picture is shown when its time
// comes, late ones are skipped, and the player pauses by itself on the last one. The
// frames are drawn by the view, so nothing depends on a graphics driver or a sound device.
class PacedVideoPlayer final : public VideoPlayer {
public:
    PacedVideoPlayer(std::unique_ptr<MovieFrames> frames, Scheduler& scheduler);
    ~PacedVideoPlayer() override;

    Status status() const override;
    void play() override;
    void pause() override;
    void seek(double seconds) override;
    double position() const override;
    double duration() const override { return frames->duration(); }
    QImage frame() const override { return current; }
    QString error() const override { return frames->error(); }

private:
    // The movie's time by the clock, not yet held to its length.
    double clock() const;
    double clamped(double seconds) const;
    // Shows what is due, stops at the end, and wakes again when the next picture is due.
    void present();
    void show(const MovieFrames::Picture& picture);
    void finish();

    std::unique_ptr<MovieFrames> frames;
    Scheduler& scheduler;
    ScopedTimer wake;
    bool playing = false;
    // After opening and after a seek, the first picture that arrives is shown, even paused.
    bool awaitingPicture = true;
    double origin = 0; // the position when the clock last started or stopped
    Scheduler::Duration startedAt{};
    QImage current;
};

} // namespace quorvel
