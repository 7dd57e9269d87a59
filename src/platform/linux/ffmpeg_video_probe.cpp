#include "platform/linux/ffmpeg_video_probe.h"

#include "platform/linux/ffmpeg_handles.h"

#include <QFile>
#include <QTransform>

#include <cmath>
#include <mutex>

extern "C" {
#include <libavutil/display.h>
}

namespace quorvel {

namespace {

// Containers of movies and sounds; text, pictures and playlists are none of them.
constexpr const char* movieContainers = "mov,matroska,avi,mpeg,mpegts,flv,ogg,asf,mp3,aac,wav,aiff,caf,flac,w64";

using Movie = ffmpeg::Input;
using ffmpeg::Frame;
using ffmpeg::Packet;

Movie openMovie(const QString& path)
{
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", movieContainers, 0);
    AVFormatContext* context = nullptr;
    // The "file:" prefix keeps a name such as "concat:…" or "http:…" a plain file name.
    const QByteArray url = "file:" + QFile::encodeName(path);
    const int opened = avformat_open_input(&context, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        return {};
    Movie movie(context);
    if (avformat_find_stream_info(context, nullptr) < 0)
        return {};
    return movie;
}

ffmpeg::Codec openDecoder(const AVStream& stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec)
        return {};
    ffmpeg::Codec decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream.codecpar) < 0)
        return {};
    // Slices only: threads over frames would hold the first frame back.
    decoder->thread_type = FF_THREAD_SLICE;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return {};
    return decoder;
}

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

// Quarter turns clockwise that the stream's display matrix asks for.
int clockwiseDegrees(const AVStream& stream)
{
    const uint8_t* matrix = av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    if (!matrix)
        return 0;
    const double counterclockwise = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (std::isnan(counterclockwise))
        return 0;
    const int quarters = int(std::lround(-counterclockwise / 90.0));
    return ((quarters % 4) + 4) % 4 * 90;
}

QImage toImage(const AVFrame& frame, const AVStream& stream, QSize bounds)
{
    const int turn = clockwiseDegrees(stream);
    const bool sideways = turn == 90 || turn == 270;
    const AVRational pixelAspect =
        stream.sample_aspect_ratio.num > 0 ? stream.sample_aspect_ratio : frame.sample_aspect_ratio;
    QSize stored(frame.width, frame.height);
    if (pixelAspect.num > 0 && pixelAspect.den > 0)
        stored.setWidth(qMax(1, int(std::lround(frame.width * av_q2d(pixelAspect)))));
    const QSize shown = scaledDownToFit(sideways ? stored.transposed() : stored, bounds);
    const QSize target = sideways ? shown.transposed() : shown;
    if (target.isEmpty())
        return {};

    ffmpeg::Scaler scaler(sws_getContext(frame.width, frame.height, AVPixelFormat(frame.format), target.width(),
                                         target.height(), AV_PIX_FMT_RGB32, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!scaler)
        return {};
    QImage image(target, QImage::Format_RGB32);
    uint8_t* const planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    if (sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides) <= 0)
        return {};
    return turn == 0 ? image : image.transformed(QTransform().rotate(turn));
}

} // namespace

FfmpegVideoProbe::FfmpegVideoProbe()
{
    // A file that is no movie is answered by the results; FFmpeg need not say so too.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
}

std::optional<double> FfmpegVideoProbe::duration(const QString& path) const
{
    const Movie movie = openMovie(path);
    if (!movie || movie->duration == AV_NOPTS_VALUE)
        return std::nullopt;
    return double(movie->duration) / AV_TIME_BASE;
}

QImage FfmpegVideoProbe::frameAt(const QString& path, double seconds, QSize bounds) const
{
    const Movie movie = openMovie(path);
    if (!movie)
        return {};
    const int index = av_find_best_stream(movie.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0)
        return {};
    const AVStream& stream = *movie->streams[index];
    if (stream.disposition & AV_DISPOSITION_ATTACHED_PIC) // a sound file's cover is no frame
        return {};
    const ffmpeg::Codec decoder = openDecoder(stream);
    if (!decoder)
        return {};
    const int64_t start = stream.start_time == AV_NOPTS_VALUE ? 0 : stream.start_time;
    const int64_t target = start + av_rescale_q(std::llround(seconds * AV_TIME_BASE), AV_TIME_BASE_Q, stream.time_base);
    const Frame frame = decodeFrameAt(*movie, stream, *decoder, target);
    return frame ? toImage(*frame, stream, bounds) : QImage();
}

} // namespace quorvel
