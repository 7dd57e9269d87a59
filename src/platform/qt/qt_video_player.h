#pragma once

#include "platform/video_player.h"

#include <memory>

class QMediaPlayer;
class QVideoSink;

namespace quorvel {

// A movie played with Qt Multimedia into a video sink: the frames are handed to the view
// as pictures, and no window of the toolkit's own is shown.
class QtVideoPlayer final : public VideoPlayer {
public:
    explicit QtVideoPlayer(const QUrl& file);
    ~QtVideoPlayer() override;

    Status status() const override;
    void play() override;
    void pause() override;
    void seek(double seconds) override;
    double position() const override;
    double duration() const override;
    QImage frame() const override { return current; }
    QString error() const override { return failure; }

private:
    std::unique_ptr<QMediaPlayer> player;
    std::unique_ptr<QVideoSink> sink;
    QImage current;
    QString failure;
};

class QtVideoPlayers final : public VideoPlayers {
public:
    std::unique_ptr<VideoPlayer> open(const QUrl& file, QString& error) override;
};

} // namespace quorvel
