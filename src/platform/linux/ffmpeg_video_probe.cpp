#include "platform/linux/ffmpeg_video_probe.h"

#include "platform/linux/ffmpeg_movie_reading.h"

namespace quorvel {

namespace {

using Movie = ffmpeg::Input;
using ffmpeg::Frame;
using ffmpeg::Packet;

// The first frame at or after `target` (in the stream's time base), or the last frame of
// a movie that ends before it.
Frame decodeFrameAt(AVFormatContext& movie, const AVStream& stream, AVCodecContext& decoder, int64_t target)
{
    av_seek_frame(&movie, stream.index, target, AVSEEK_FLAG_BACKWARD); // else from the start
    Packet packet(av_packet_alloc());
    Frame decoded(av_frame_alloc());
    Frame kept;
    bool draining = false;
    while (packet && decoded) {
        const int received = avcodec_receive_frame(&decoder, decoded.get());
        if (received == 0) {
            const int64_t time = decoded->best_effort_timestamp;
            kept.reset(av_frame_clone(decoded.get()));
            av_frame_unref(decoded.get());
            if (time == AV_NOPTS_VALUE || time >= target)
                break;
            continue;
        }
        if (received != AVERROR(EAGAIN) || draining)
            break;
        const int read = av_read_frame(&movie, packet.get());
        if (read < 0) {
            draining = true;
            avcodec_send_packet(&decoder, nullptr);
        } else {
            if (packet->stream_index == stream.index)
                avcodec_send_packet(&decoder, packet.get());
            av_packet_unref(packet.get());
        }
    }
    return kept;
}

} // namespace

std::optional<double> FfmpegVideoProbe::duration(const QString& path) const
{
    const Movie movie = ffmpeg::openMovie(path);
    if (!movie || movie->duration == AV_NOPTS_VALUE)
        return std::nullopt;
    return double(movie->duration) / AV_TIME_BASE;
}

QImage FfmpegVideoProbe::frameAt(const QString& path, double seconds, QSize bounds) const
{
    const Movie movie = ffmpeg::openMovie(path);
    if (!movie)
        return {};
    const int index = av_find_best_stream(movie.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0)
        return {};
    const AVStream& stream = *movie->streams[index];
    if (stream.disposition & AV_DISPOSITION_ATTACHED_PIC) // a sound file's cover is no frame
        return {};
    const ffmpeg::Codec decoder = ffmpeg::openDecoder(stream);
    if (!decoder)
        return {};
    const int64_t target = ffmpeg::timestampOf(stream, seconds);
    const Frame frame = decodeFrameAt(*movie, stream, *decoder, target);
    return frame ? ffmpeg::toImage(*frame, stream, bounds) : QImage();
}

} // namespace quorvel
