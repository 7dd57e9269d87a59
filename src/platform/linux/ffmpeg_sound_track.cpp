#include "platform/linux/ffmpeg_sound_track.h"

extern "C" {
#include <libavdevice/avdevice.h>
}

namespace quorvel::ffmpeg {

namespace {

constexpr int sampleRate = 48000;
constexpr int channels = 2;
// About 50 ms of 16-bit stereo: short enough that a stop is heard at once.
constexpr const char* fragmentBytes = "9600";

Input openSource(const QString& name, QString& error)
{
    const AVInputFormat* pulse = av_find_input_format("pulse");
    if (!pulse) {
        error = QStringLiteral("This build cannot record sound.");
        return {};
    }
    AVDictionary* options = nullptr;
    av_dict_set(&options, "sample_rate", "48000", 0);
    av_dict_set(&options, "channels", "2", 0);
    av_dict_set(&options, "fragment_size", fragmentBytes, 0);
    av_dict_set(&options, "name", "Quorvel", 0);
    av_dict_set(&options, "stream_name", "Recording", 0);
    AVFormatContext* context = nullptr;
    const QByteArray device = name.toUtf8();
    const int opened = avformat_open_input(&context, device.constData(), pulse, &options);
    av_dict_free(&options);
    if (opened < 0) {
        error = QStringLiteral("The sound source \"%1\" cannot be recorded: %2").arg(name, describe(opened));
        return {};
    }
    Input source(context);
    if (context->nb_streams != 1 || context->streams[0]->codecpar->codec_id != AV_CODEC_ID_PCM_S16LE) {
        error = QStringLiteral("The sound source \"%1\" gives sound in an unexpected form.").arg(name);
        return {};
    }
    return source;
}

} // namespace

QString SoundTrack::computerSound()
{
    return QStringLiteral("@DEFAULT_MONITOR@");
}

SoundTrack::~SoundTrack() = default;

std::unique_ptr<SoundTrack> SoundTrack::open(const QString& name, MovieWriter& writer, QString& error)
{
    std::unique_ptr<SoundTrack> track(new SoundTrack);
    track->source = openSource(name, error);
    if (!track->source)
        return nullptr;

    const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    track->encoder.reset(aac ? avcodec_alloc_context3(aac) : nullptr);
    if (!track->encoder) {
        error = QStringLiteral("No AAC encoder is installed.");
        return nullptr;
    }
    AVCodecContext& encoder = *track->encoder;
    encoder.sample_rate = sampleRate;
    encoder.sample_fmt = AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&encoder.ch_layout, channels);
    encoder.bit_rate = 128000;
    encoder.time_base = {1, sampleRate};
    track->stream = writer.addStream(encoder);
    if (!track->stream || avcodec_open2(&encoder, aac, nullptr) < 0 ||
        avcodec_parameters_from_context(track->stream->codecpar, &encoder) < 0) {
        error = QStringLiteral("The sound encoder could not start.");
        return nullptr;
    }
    track->stream->time_base = encoder.time_base;

    SwrContext* resampler = nullptr;
    AVChannelLayout stereo;
    av_channel_layout_default(&stereo, channels);
    swr_alloc_set_opts2(&resampler, &encoder.ch_layout, encoder.sample_fmt, sampleRate, &stereo, AV_SAMPLE_FMT_S16,
                        sampleRate, 0, nullptr);
    track->resampler.reset(resampler);
    track->queued.reset(av_audio_fifo_alloc(encoder.sample_fmt, channels, sampleRate));
    track->frame.reset(av_frame_alloc());
    if (!resampler || swr_init(resampler) < 0 || !track->queued || !track->frame) {
        error = QStringLiteral("The sound converter could not start.");
        return nullptr;
    }
    track->writer = &writer;
    return track;
}

std::optional<QString> SoundTrack::run(const std::atomic<bool>& stopping)
{
    Packet packet(av_packet_alloc());
    if (!packet)
        return QStringLiteral("Out of memory.");
    std::optional<QString> failure;
    std::vector<uint8_t*> converted(channels, nullptr);
    while (!stopping && !failure) {
        const int read = av_read_frame(source.get(), packet.get());
        if (read < 0) {
            failure = QStringLiteral("The sound stopped: %1").arg(describe(read));
            break;
        }
        const int samples = packet->size / (channels * 2);
        uint8_t** planes = nullptr;
        if (av_samples_alloc_array_and_samples(&planes, nullptr, channels, samples, encoder->sample_fmt, 0) < 0) {
            failure = QStringLiteral("Out of memory.");
            break;
        }
        const uint8_t* input = packet->data;
        const int made = swr_convert(resampler.get(), planes, samples, &input, samples);
        if (made > 0)
            av_audio_fifo_write(queued.get(), reinterpret_cast<void**>(planes), made);
        av_freep(&planes[0]);
        av_freep(&planes);
        av_packet_unref(packet.get());
        if (!encodeQueued(false))
            failure = QStringLiteral("The sound could not be encoded.");
    }
    if (!encodeQueued(true) && !failure)
        failure = QStringLiteral("The sound could not be encoded.");
    return failure;
}

// Encodes whole frames from the queue; when draining also the rest, then empties the encoder.
bool SoundTrack::encodeQueued(bool draining)
{
    const int frameSize = encoder->frame_size > 0 ? encoder->frame_size : 1024;
    while (av_audio_fifo_size(queued.get()) >= frameSize || (draining && av_audio_fifo_size(queued.get()) > 0)) {
        const int samples = std::min(frameSize, av_audio_fifo_size(queued.get()));
        av_frame_unref(frame.get());
        frame->nb_samples = samples;
        frame->format = encoder->sample_fmt;
        frame->sample_rate = sampleRate;
        if (av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout) < 0 ||
            av_frame_get_buffer(frame.get(), 0) < 0)
            return false;
        av_audio_fifo_read(queued.get(), reinterpret_cast<void**>(frame->data), samples);
        frame->pts = nextPts;
        nextPts += samples;
        if (!encodeAndWrite(*encoder, frame.get(), *writer, *stream))
            return false;
    }
    return !draining || encodeAndWrite(*encoder, nullptr, *writer, *stream);
}

} // namespace quorvel::ffmpeg
