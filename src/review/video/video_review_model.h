#pragma once

#include "platform/scheduler.h"
#include "platform/video_player.h"

#include <QImage>
#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

namespace quorvel {

class VideoProbe;

// The player behind the preview's video review: whether it plays, where it is, how long
// the movie is, and the scrubber's gate. Times are seconds. Main thread only.
class VideoReviewModel final : public QObject {
    Q_OBJECT
public:
    // How close to the end a paused movie counts as ended, so that play starts it again.
    static constexpr double endTolerance = 0.05;
    static constexpr Scheduler::Duration tick = std::chrono::milliseconds(100);

    struct Services {
        VideoPlayers& players;
        Scheduler& scheduler;
        const VideoProbe& probe; // reads the movie's length
        // Runs blocking work off the main thread.
        std::function<void(std::function<void()>)> inBackground;
    };

    VideoReviewModel(const QUrl& movie, Services services, QObject* parent = nullptr);
    ~VideoReviewModel() override;

    bool playing() const { return isPlaying; }
    double position() const { return now; }
    double length() const { return total; }
    bool scrubbing() const { return isScrubbing; }
    QImage frame() const;
    // Why the movie cannot be played, for the user; empty when it can.
    QString error() const;

    // Pauses while playing; otherwise plays, from the start when the movie had ended.
    void togglePlay();
    // Pauses and stops every report. Safe to call again.
    void tearDown();

    // The scrubber: its range ends at the length, at least 0.1; a value counts only while
    // the user drags it.
    double scrubberMaximum() const;
    void setScrubbing(bool dragging);
    void scrub(double seconds);

    // "0:12 / 1:05".
    QString timeText() const;

Q_SIGNALS:
    void changed();
    void frameChanged();

private:
    void statusChanged();
    void readTimes();
    void scheduleTick();
    void setLength(double seconds);

    Services services;
    QString openError; // declared before the player: opening one writes the reason here
    std::unique_ptr<VideoPlayer> player;
    bool isPlaying = false;
    double now = 0;
    double total = 0;
    bool isScrubbing = false;
    bool observing = false;
    ScopedTimer clock;
};

} // namespace quorvel
