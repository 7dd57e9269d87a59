#include "platform/linux/ffmpeg_movie_frames.h"

#include "platform/linux/ffmpeg_movie_reading.h"
#include "platform/linux/ffmpeg_movie_writer.h"

#include <cmath>
#include <limits>

namespace quorvel {

namespace {

// Enough to ride out a slow frame; few enough that a long movie costs little memory.
constexpr std::size_t queuedPictures = 4;
// Pictures larger than this are scaled down: the review never shows them bigger.
constexpr QSize pictureBounds(1920, 1080);
// Times computed two ways may differ in their last digits.
constexpr double sameMoment = 1e-6;

} // namespace

std::unique_ptr<MovieFrames> FfmpegMovieDecoders::open(const QString& path, QString& error)
{
    ffmpeg::Input movie = ffmpeg::openMovie(path);
    if (!movie) {
        error = QStringLiteral("The movie could not be opened.");
        return nullptr;
    }
    const int index = av_find_best_stream(movie.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0 || (movie->streams[index]->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
        error = QStringLiteral("The file holds no moving picture.");
        return nullptr;
    }
    ffmpeg::Codec decoder = ffmpeg::openDecoder(*movie->streams[index]);
    if (!decoder) {
        error = QStringLiteral("The movie's picture format cannot be played here.");
        return nullptr;
    }
    return std::unique_ptr<MovieFrames>(new FfmpegMovieFrames(std::move(movie), std::move(decoder), index));
}

FfmpegMovieFrames::FfmpegMovieFrames(ffmpeg::Input movie, ffmpeg::Codec decoder, int streamIndex)
    : movie(std::move(movie))
    , decoder(std::move(decoder))
    , stream(*this->movie->streams[streamIndex])
    , packet(av_packet_alloc())
    , decoded(av_frame_alloc())
    , length(this->movie->duration == AV_NOPTS_VALUE ? std::numeric_limits<double>::quiet_NaN()
                                                     : double(this->movie->duration) / AV_TIME_BASE)
{
    decoding = std::thread([this] { decode(); });
}

FfmpegMovieFrames::~FfmpegMovieFrames()
{
    {
        const std::lock_guard lock(guard);
        stopping = true;
    }
    wakeDecoder.notify_one();
    decoding.join();
}

void FfmpegMovieFrames::seek(double seconds)
{
    {
        const std::lock_guard lock(guard);
        pictures.clear();
        pendingSeek = seconds;
        ended = false;
    }
    wakeDecoder.notify_one();
}

std::optional<double> FfmpegMovieFrames::nextTime() const
{
    const std::lock_guard lock(guard);
    if (pictures.empty())
        return std::nullopt;
    return pictures.front().time;
}

std::optional<MovieFrames::Picture> FfmpegMovieFrames::takeUpTo(double seconds)
{
    std::optional<Picture> last;
    {
        const std::lock_guard lock(guard);
        while (!pictures.empty() && pictures.front().time <= seconds + sameMoment) {
            last = std::move(pictures.front());
            pictures.pop_front();
        }
    }
    if (last)
        wakeDecoder.notify_one();
    return last;
}

bool FfmpegMovieFrames::exhausted() const
{
    const std::lock_guard lock(guard);
    return ended && pictures.empty();
}

QString FfmpegMovieFrames::error() const
{
    const std::lock_guard lock(guard);
    return failure;
}

void FfmpegMovieFrames::decode()
{
    // After a seek: the place asked for, and the last frame before it, which is the one on
    // screen there and is queued once a later frame or the end shows it is the last.
    std::optional<double> target;
    ffmpeg::Frame before;
    for (;;) {
        std::optional<double> seekTo;
        {
            std::unique_lock lock(guard);
            wakeDecoder.wait(
                lock, [this] { return stopping || pendingSeek || (!ended && pictures.size() < queuedPictures); });
            if (stopping)
                return;
            seekTo = std::exchange(pendingSeek, std::nullopt);
        }
        if (seekTo) {
            restartAt(*seekTo);
            target = seekTo;
            before.reset();
            continue;
        }
        ffmpeg::Frame frame = decodeNext();
        if (!frame) {
            if (before && !enqueue(pictureOf(*before)))
                continue;
            before.reset();
            target.reset();
            finishDecoding();
            continue;
        }
        if (target && timeOf(*frame) <= *target + sameMoment) {
            before = std::move(frame);
            continue;
        }
        target.reset();
        if (before && !enqueue(pictureOf(*before)))
            continue;
        before.reset();
        enqueue(pictureOf(*frame));
    }
}

ffmpeg::Frame FfmpegMovieFrames::decodeNext()
{
    for (;;) {
        const int received = avcodec_receive_frame(decoder.get(), decoded.get());
        if (received == 0) {
            ffmpeg::Frame frame(av_frame_alloc());
            av_frame_move_ref(frame.get(), decoded.get());
            return frame;
        }
        if (received == AVERROR_EOF)
            return {};
        if (received != AVERROR(EAGAIN)) {
            const std::lock_guard lock(guard);
            failure = QStringLiteral("The movie could not be decoded: %1").arg(ffmpeg::describe(received));
            return {};
        }
        if (av_read_frame(movie.get(), packet.get()) < 0) {
            draining = true;
            avcodec_send_packet(decoder.get(), nullptr);
            continue;
        }
        // A damaged packet is skipped; the frames after it still play.
        if (packet->stream_index == stream.index)
            avcodec_send_packet(decoder.get(), packet.get());
        av_packet_unref(packet.get());
    }
}

void FfmpegMovieFrames::restartAt(double seconds)
{
    av_seek_frame(movie.get(), stream.index, ffmpeg::timestampOf(stream, seconds), AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(decoder.get());
    draining = false;
}

double FfmpegMovieFrames::timeOf(const AVFrame& frame)
{
    int64_t timestamp = frame.best_effort_timestamp;
    if (timestamp == AV_NOPTS_VALUE)
        timestamp = frame.pts;
    // A frame without a time is shown with the one before it.
    if (timestamp != AV_NOPTS_VALUE)
        lastTime = ffmpeg::secondsOf(stream, timestamp);
    return lastTime;
}

MovieFrames::Picture FfmpegMovieFrames::pictureOf(const AVFrame& frame)
{
    return {timeOf(frame), ffmpeg::toImage(frame, stream, pictureBounds)};
}

bool FfmpegMovieFrames::enqueue(Picture picture)
{
    bool first = false;
    {
        const std::lock_guard lock(guard);
        if (pendingSeek)
            return false;
        first = pictures.empty();
        pictures.push_back(std::move(picture));
    }
    if (first)
        reportArrival();
    return true;
}

void FfmpegMovieFrames::finishDecoding()
{
    {
        const std::lock_guard lock(guard);
        if (pendingSeek)
            return;
        ended = true;
    }
    reportArrival();
}

void FfmpegMovieFrames::reportArrival()
{
    QMetaObject::invokeMethod(
        &mainThread, [this] { arrived(); }, Qt::QueuedConnection);
}

} // namespace quorvel
