#include "platform/qt/qt_video_player.h"

#include <QMediaPlayer>
#include <QVideoFrame>
#include <QVideoSink>

#include <cmath>
#include <limits>

namespace quorvel {

QtVideoPlayer::QtVideoPlayer(const QUrl& file)
    : player(std::make_unique<QMediaPlayer>())
    , sink(std::make_unique<QVideoSink>())
{
    player->setVideoSink(sink.get());
    QObject::connect(sink.get(), &QVideoSink::videoFrameChanged, sink.get(), [this](const QVideoFrame& frame) {
        const QImage picture = frame.toImage();
        if (picture.isNull())
            return;
        current = picture;
        changed(Change::frame);
    });
    QObject::connect(player.get(), &QMediaPlayer::playbackStateChanged, sink.get(),
                     [this] { changed(Change::status); });
    QObject::connect(player.get(), &QMediaPlayer::mediaStatusChanged, sink.get(),
                     [this](QMediaPlayer::MediaStatus) { changed(Change::status); });
    QObject::connect(player.get(), &QMediaPlayer::errorOccurred, sink.get(),
                     [this](QMediaPlayer::Error, const QString& message) {
                         failure = message;
                         changed(Change::status);
                     });
    player->setSource(file);
}

QtVideoPlayer::~QtVideoPlayer()
{
    setOnChange(nullptr);
    player->stop();
    player->setVideoSink(nullptr);
}

VideoPlayer::Status QtVideoPlayer::status() const
{
    if (player->playbackState() != QMediaPlayer::PlayingState)
        return Status::paused;
    switch (player->mediaStatus()) {
    case QMediaPlayer::LoadingMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::StalledMedia:
        return Status::waiting;
    default:
        return Status::playing;
    }
}

void QtVideoPlayer::play()
{
    player->play();
}

void QtVideoPlayer::pause()
{
    player->pause();
}

void QtVideoPlayer::seek(double seconds)
{
    player->setPosition(qint64(std::llround(seconds * 1000)));
}

double QtVideoPlayer::position() const
{
    return double(player->position()) / 1000;
}

double QtVideoPlayer::duration() const
{
    const qint64 milliseconds = player->duration();
    return milliseconds > 0 ? double(milliseconds) / 1000 : std::numeric_limits<double>::quiet_NaN();
}

std::unique_ptr<VideoPlayer> QtVideoPlayers::open(const QUrl& file, QString&)
{
    return std::make_unique<QtVideoPlayer>(file);
}

} // namespace quorvel
