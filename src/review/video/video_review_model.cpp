#include "review/video/video_review_model.h"

#include "model/localized_text.h"
#include "model/payloads/file_details.h"
#include "platform/main_queue.h"
#include "platform/video_probe.h"

#include <QPointer>

#include <cmath>

namespace quorvel {

VideoReviewModel::VideoReviewModel(const QUrl& movie, Services services, QObject* parent)
    : QObject(parent)
    , services(std::move(services))
    , player(this->services.players.open(movie, openError))
{
    if (player) {
        observing = true;
        player->setOnChange([this](VideoPlayer::Change change) {
            if (change == VideoPlayer::Change::status)
                statusChanged();
            else
                Q_EMIT frameChanged();
        });
        statusChanged();
    }

    // The length is read from the file apart from the player, which may know it later.
    const QString path = movie.toLocalFile();
    const VideoProbe* probe = &this->services.probe;
    this->services.inBackground([model = QPointer(this), probe, path] {
        const std::optional<double> seconds = probe->duration(path);
        performOnMainRunLoop([model, seconds] {
            if (model && seconds && std::isfinite(*seconds))
                model->setLength(*seconds);
        });
    });
}

VideoReviewModel::~VideoReviewModel()
{
    tearDown();
}

QImage VideoReviewModel::frame() const
{
    return player ? player->frame() : QImage();
}

QString VideoReviewModel::error() const
{
    if (!player)
        return openError;
    return player->error();
}

void VideoReviewModel::statusChanged()
{
    if (!observing)
        return;
    const bool nowPlaying = player->status() != VideoPlayer::Status::paused;
    if (nowPlaying != isPlaying) {
        isPlaying = nowPlaying;
        Q_EMIT changed();
    }
    readTimes();
    scheduleTick();
}

void VideoReviewModel::scheduleTick()
{
    // The clock runs only while the movie moves: a paused review wakes for nothing.
    if (!observing || !isPlaying) {
        clock.cancel();
        return;
    }
    if (clock.isActive())
        return;
    clock.start(services.scheduler, tick, [this] {
        readTimes();
        scheduleTick();
    });
}

void VideoReviewModel::readTimes()
{
    if (!observing || isScrubbing)
        return;
    bool moved = false;
    const double at = player->position();
    if (std::isfinite(at) && at != now) {
        now = at;
        moved = true;
    }
    const double itemLength = player->duration();
    if (std::isfinite(itemLength) && itemLength > 0 && itemLength != total) {
        total = itemLength;
        moved = true;
    }
    if (moved)
        Q_EMIT changed();
}

void VideoReviewModel::setLength(double seconds)
{
    if (seconds == total)
        return;
    total = seconds;
    Q_EMIT changed();
}

void VideoReviewModel::togglePlay()
{
    if (!player)
        return;
    if (player->status() != VideoPlayer::Status::paused) {
        player->pause();
        return;
    }
    if (total > 0 && now >= total - endTolerance) {
        now = 0;
        player->seek(0);
        Q_EMIT changed();
    }
    player->play();
}

void VideoReviewModel::tearDown()
{
    if (!player)
        return;
    player->pause();
    clock.cancel();
    observing = false;
    player->setOnChange(nullptr);
}

double VideoReviewModel::scrubberMaximum() const
{
    return total < 0.1 ? 0.1 : total;
}

void VideoReviewModel::setScrubbing(bool dragging)
{
    isScrubbing = dragging;
}

void VideoReviewModel::scrub(double seconds)
{
    if (!isScrubbing || !player)
        return;
    now = seconds;
    player->seek(seconds);
    Q_EMIT changed();
}

QString VideoReviewModel::timeText() const
{
    return localizedFormat(QStringLiteral("%@ / %@"), {durationText(now), durationText(total)});
}

} // namespace quorvel
