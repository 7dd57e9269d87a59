#include "platform/linux/ffmpeg_sound_track.h"

extern "C" {
#include <libavdevice/avdevice.h>
#include <libavutil/time.h>
}

namespace quorvel::ffmpeg {

namespace {

constexpr int sampleRate = 48000;
constexpr int channels = 2;
// About 50 ms of 16-bit stereo: short enough that a stop is heard at once.
constexpr const char* fragmentBytes = "9600";
// Sound that first arrives within this time of the start was there from the start.
constexpr int64_t startSlackMicros = 100000;
// How long the sound may lag the picture's end before the rest is filled with silence.
constexpr int64_t lateSoundMicros = 500000;

int64_t samplesIn(int64_t micros)
{
    return av_rescale(micros, sampleRate, 1000000);
}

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
    if (!resampler || swr_init(resampler) < 0 || !track->queued) {
        error = QStringLiteral("The sound converter could not start.");
        return nullptr;
    }
    track->writer = &writer;
    return track;
}

std::optional<QString> SoundTrack::run(const std::atomic<bool>& stopping, int64_t startMicros,
                                       const std::atomic<int64_t>& pictureEnd)
{
    Packet packet(av_packet_alloc());
    if (!packet)
        return QStringLiteral("Out of memory.");
    const auto sinceStart = [startMicros] { return av_gettime() - startMicros; };
    std::optional<QString> failure;
    std::optional<int64_t> stopSeen;
    bool first = true;
    while (!failure) {
        if (stopping) {
            const int64_t end = pictureEnd;
            stopSeen = stopSeen.value_or(sinceStart());
            // The sound for the last picture is a fragment away once it flows; a monitor
            // that has given nothing yet gives nothing in time.
            if (end >= 0 ? first || placed() >= samplesIn(end) || sinceStart() > end + lateSoundMicros
                         : sinceStart() > *stopSeen + lateSoundMicros)
                break;
        }
        const int read = av_read_frame(source.get(), packet.get());
        if (read < 0) {
            failure = QStringLiteral("The sound stopped: %1").arg(describe(read));
            break;
        }
        const int samples = packet->size / (channels * 2);
        if (std::exchange(first, false)) {
            const int64_t silent = samplesIn(sinceStart()) - samples;
            if (silent > samplesIn(startSlackMicros) && !queueSilence(silent)) {
                failure = QStringLiteral("The sound could not be encoded.");
                break;
            }
        }
        const Frame converted = blankFrame(samples);
        if (!converted) {
            failure = QStringLiteral("Out of memory.");
            break;
        }
        const uint8_t* input = packet->data;
        const int made = swr_convert(resampler.get(), converted->data, samples, &input, samples);
        av_packet_unref(packet.get());
        if (made > 0 && av_audio_fifo_write(queued.get(), reinterpret_cast<void**>(converted->data), made) < made)
            failure = QStringLiteral("Out of memory.");
        else if (!encodeQueued())
            failure = QStringLiteral("The sound could not be encoded.");
    }
    // A broken sound ends where it broke; else it ends with the picture, silent where
    // nothing came in time.
    const int64_t end = pictureEnd;
    const int64_t endAt = failure || end < 0 ? placed() : samplesIn(end);
    if ((!queueSilence(endAt - placed()) || !encodeQueued(endAt)) && !failure)
        failure = QStringLiteral("The sound could not be encoded.");
    return failure;
}

Frame SoundTrack::blankFrame(int samples) const
{
    Frame frame(av_frame_alloc());
    if (!frame)
        return {};
    frame->nb_samples = samples;
    frame->format = encoder->sample_fmt;
    frame->sample_rate = sampleRate;
    if (av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout) < 0 || av_frame_get_buffer(frame.get(), 0) < 0)
        return {};
    return frame;
}

int64_t SoundTrack::placed() const
{
    return nextPts + av_audio_fifo_size(queued.get());
}

bool SoundTrack::queueSilence(int64_t samples)
{
    constexpr int chunk = 4096;
    const Frame silence = blankFrame(chunk);
    if (!silence)
        return false;
    av_samples_set_silence(silence->data, 0, chunk, channels, encoder->sample_fmt);
    for (int64_t left = samples; left > 0; left -= chunk) {
        const int count = int(std::min<int64_t>(chunk, left));
        if (av_audio_fifo_write(queued.get(), reinterpret_cast<void**>(silence->data), count) < count ||
            !encodeQueued())
            return false;
    }
    return true;
}

bool SoundTrack::encodeQueued(std::optional<int64_t> endAt)
{
    const int frameSize = encoder->frame_size > 0 ? encoder->frame_size : 1024;
    for (;;) {
        const int64_t waiting = av_audio_fifo_size(queued.get());
        const int64_t available = endAt ? std::min(waiting, *endAt - nextPts) : waiting;
        if (available <= 0 || (!endAt && available < frameSize))
            break;
        const int samples = int(std::min<int64_t>(frameSize, available));
        const Frame frame = blankFrame(samples);
        if (!frame)
            return false;
        av_audio_fifo_read(queued.get(), reinterpret_cast<void**>(frame->data), samples);
        frame->pts = nextPts;
        nextPts += samples;
        if (!encodeAndWrite(*encoder, frame.get(), *writer, *stream))
            return false;
    }
    if (!endAt)
        return true;
    av_audio_fifo_reset(queued.get());
    return encodeAndWrite(*encoder, nullptr, *writer, *stream);
}

} // namespace quorvel::ffmpeg
