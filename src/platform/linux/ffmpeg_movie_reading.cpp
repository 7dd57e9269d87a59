#include "platform/linux/ffmpeg_movie_reading.h"

#include "platform/video_probe.h"

#include <QFile>
#include <QTransform>

#include <cmath>
#include <mutex>

extern "C" {
#include <libavutil/display.h>
}

namespace quorvel::ffmpeg {

namespace {

// Containers of movies and sounds; text, pictures and playlists are none of them.
constexpr const char* movieContainers = "mov,matroska,avi,mpeg,mpegts,flv,ogg,asf,mp3,aac,wav,aiff,caf,flac,w64";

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

// libswscale's vector code writes lines in whole blocks of 16 pixels, up to 64 bytes past
// a line's end: the lines it writes are that long, and FFmpeg pads the buffer's end.
constexpr int wholeVectorLines = 64;

// The frame's pixels as a picture, without a copy: the picture keeps the frame.
QImage imageOwning(Frame pixels)
{
    AVFrame* const frame = pixels.release();
    return QImage(
        frame->data[0], frame->width, frame->height, frame->linesize[0], QImage::Format_RGB32,
        [](void* owned) {
            auto* done = static_cast<AVFrame*>(owned);
            av_frame_free(&done);
        },
        frame);
}

int64_t startOf(const AVStream& stream)
{
    return stream.start_time == AV_NOPTS_VALUE ? 0 : stream.start_time;
}

} // namespace

Input openMovie(const QString& path)
{
    // A file that is no movie is answered by the results; FFmpeg need not say so too.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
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
    Input movie(context);
    if (avformat_find_stream_info(context, nullptr) < 0)
        return {};
    return movie;
}

Codec openDecoder(const AVStream& stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec)
        return {};
    Codec decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream.codecpar) < 0)
        return {};
    // Slices only: threads over frames would hold the first frame back.
    decoder->thread_type = FF_THREAD_SLICE;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return {};
    return decoder;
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

    Scaler scaler(sws_getContext(frame.width, frame.height, AVPixelFormat(frame.format), target.width(),
                                 target.height(), AV_PIX_FMT_RGB32, SWS_BICUBIC, nullptr, nullptr, nullptr));
    Frame pixels(av_frame_alloc());
    if (!scaler || !pixels)
        return {};
    pixels->format = AV_PIX_FMT_RGB32;
    pixels->width = target.width();
    pixels->height = target.height();
    if (av_frame_get_buffer(pixels.get(), wholeVectorLines) < 0 ||
        sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, pixels->data, pixels->linesize) <= 0)
        return {};
    const QImage image = imageOwning(std::move(pixels));
    return turn == 0 ? image : image.transformed(QTransform().rotate(turn));
}

double secondsOf(const AVStream& stream, int64_t timestamp)
{
    return double(timestamp - startOf(stream)) * av_q2d(stream.time_base);
}

int64_t timestampOf(const AVStream& stream, double seconds)
{
    return startOf(stream) + av_rescale_q(std::llround(seconds * AV_TIME_BASE), AV_TIME_BASE_Q, stream.time_base);
}

} // namespace quorvel::ffmpeg
