#include "test_movie.h"

#include "platform/linux/ffmpeg_handles.h"

#include <QFile>

extern "C" {
#include <libavutil/display.h>
}

namespace quorvel::test {

namespace {

struct OutputCloser {
    void operator()(AVFormatContext* context) const
    {
        if (context->pb)
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};

// Sends one frame (or, with none, the end) and writes every packet that comes out.
bool encode(AVCodecContext& encoder, const AVFrame* frame, AVFormatContext& output, AVStream& stream)
{
    if (avcodec_send_frame(&encoder, frame) < 0)
        return false;
    ffmpeg::Packet packet(av_packet_alloc());
    for (;;) {
        const int received = avcodec_receive_packet(&encoder, packet.get());
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received < 0)
            return false;
        packet->duration = 1; // one frame, so the movie lasts as long as its frames
        av_packet_rescale_ts(packet.get(), encoder.time_base, stream.time_base);
        packet->stream_index = stream.index;
        if (av_interleaved_write_frame(&output, packet.get()) < 0)
            return false;
    }
}

} // namespace

bool writeTestMovie(const QString& path, const QList<QImage>& frames, int framesPerSecond, int clockwiseTurn)
{
    if (frames.isEmpty())
        return false;
    const QSize size = frames.first().size();
    const QByteArray fileName = QFile::encodeName(path);

    AVFormatContext* rawOutput = nullptr;
    if (avformat_alloc_output_context2(&rawOutput, nullptr, "mp4", fileName.constData()) < 0)
        return false;
    std::unique_ptr<AVFormatContext, OutputCloser> output(rawOutput);

    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    ffmpeg::Codec encoder(avcodec_alloc_context3(codec));
    AVStream* stream = avformat_new_stream(output.get(), nullptr);
    if (!codec || !encoder || !stream)
        return false;
    encoder->width = size.width();
    encoder->height = size.height();
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->time_base = AVRational{1, framesPerSecond};
    encoder->framerate = AVRational{framesPerSecond, 1};
    encoder->flags |= AV_CODEC_FLAG_QSCALE;
    encoder->global_quality = FF_QP2LAMBDA * 2; // near lossless: colours stay recognisable
    if (output->oformat->flags & AVFMT_GLOBALHEADER)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(encoder.get(), codec, nullptr) < 0 ||
        avcodec_parameters_from_context(stream->codecpar, encoder.get()) < 0)
        return false;
    stream->time_base = encoder->time_base;
    if (clockwiseTurn != 0) {
        auto* matrix =
            reinterpret_cast<int32_t*>(av_stream_new_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(int32_t)));
        if (!matrix)
            return false;
        av_display_rotation_set(matrix, clockwiseTurn);
    }
    if (avio_open(&output->pb, fileName.constData(), AVIO_FLAG_WRITE) < 0 ||
        avformat_write_header(output.get(), nullptr) < 0)
        return false;

    ffmpeg::Scaler scaler(sws_getContext(size.width(), size.height(), AV_PIX_FMT_RGB32, size.width(), size.height(),
                                         AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr));
    ffmpeg::Frame frame(av_frame_alloc());
    if (!scaler || !frame)
        return false;
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = size.width();
    frame->height = size.height();
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return false;
    for (int index = 0; index < frames.size(); ++index) {
        const QImage picture = frames.at(index).convertToFormat(QImage::Format_RGB32);
        const uint8_t* const source[4] = {picture.constBits(), nullptr, nullptr, nullptr};
        const int sourceStride[4] = {int(picture.bytesPerLine()), 0, 0, 0};
        if (av_frame_make_writable(frame.get()) < 0)
            return false;
        sws_scale(scaler.get(), source, sourceStride, 0, size.height(), frame->data, frame->linesize);
        frame->pts = index;
        if (!encode(*encoder, frame.get(), *output, *stream))
            return false;
    }
    return encode(*encoder, nullptr, *output, *stream) && av_write_trailer(output.get()) == 0;
}

} // namespace quorvel::test
