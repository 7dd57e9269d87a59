#include "platform/linux/ffmpeg_screen_recorder.h"

#include "platform/linux/ffmpeg_movie_writer.h"
#include "platform/linux/ffmpeg_sound_track.h"

#include <QFile>
#include <QRect>

#include <atomic>

#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

extern "C" {
#include <libavdevice/avdevice.h>
#include <libavutil/imgutils.h>
#include <libavutil/time.h>
}

namespace quorvel {

namespace {

using namespace ffmpeg;

// Grabbed pictures waiting for the encoder. When the encoder falls behind, new pictures
// are dropped rather than let the recording lag further and further.
class PictureQueue {
public:
    explicit PictureQueue(int depth)
        : depth(std::max(1, depth))
    {
    }

    void push(Packet picture)
    {
        {
            const std::lock_guard lock(guard);
            if (int(waiting.size()) >= depth)
                return;
            waiting.push_back(std::move(picture));
        }
        changed.notify_one();
    }
    void close()
    {
        {
            const std::lock_guard lock(guard);
            closed = true;
        }
        changed.notify_one();
    }
    // None once the queue is closed and empty.
    Packet pop()
    {
        std::unique_lock lock(guard);
        changed.wait(lock, [this] { return closed || !waiting.empty(); });
        if (waiting.empty())
            return {};
        Packet next = std::move(waiting.front());
        waiting.pop_front();
        return next;
    }

private:
    const int depth;
    std::mutex guard;
    std::condition_variable changed;
    std::deque<Packet> waiting;
    bool closed = false;
};

// The area of the root window that the grabber reads, in X pixels.
QRect grabArea(const ScreenRecordingConfiguration& configuration, const Screens& screens)
{
    const qreal scale = configuration.display.scale;
    const QRectF display = toQtGlobal(configuration.display.frame, screens);
    const QRectF source = configuration.sourceRect.translated(display.topLeft());
    const QRect pixels(QPoint(int(std::lround(source.x() * scale)), int(std::lround(source.y() * scale))),
                       QSize(int(std::lround(source.width() * scale)), int(std::lround(source.height() * scale))));
    const QRect screen(QPoint(int(std::lround(display.x() * scale)), int(std::lround(display.y() * scale))),
                       QSize(int(std::lround(display.width() * scale)), int(std::lround(display.height() * scale))));
    return pixels.intersected(screen);
}

Input openGrabber(const QByteArray& display, QRect area, const ScreenRecordingConfiguration& configuration,
                  QString& error)
{
    const AVInputFormat* grabber = av_find_input_format("x11grab");
    if (!grabber) {
        error = QStringLiteral("This build cannot record the screen.");
        return {};
    }
    AVDictionary* options = nullptr;
    av_dict_set(&options, "video_size", QByteArray::number(area.width()) + 'x' + QByteArray::number(area.height()), 0);
    av_dict_set(&options, "framerate", QByteArray::number(configuration.framesPerSecond), 0);
    av_dict_set(&options, "draw_mouse", configuration.showsCursor ? "1" : "0", 0);
    const QByteArray url = display + '+' + QByteArray::number(area.x()) + ',' + QByteArray::number(area.y());
    AVFormatContext* context = nullptr;
    const int opened = avformat_open_input(&context, url.constData(), grabber, &options);
    av_dict_free(&options);
    if (opened < 0) {
        error = QStringLiteral("The screen cannot be read: %1").arg(describe(opened));
        return {};
    }
    Input input(context);
    if (context->nb_streams != 1 || context->streams[0]->codecpar->codec_id != AV_CODEC_ID_RAWVIDEO) {
        error = QStringLiteral("The screen gives pictures in an unexpected form.");
        return {};
    }
    return input;
}

Codec openPictureEncoder(const ScreenRecordingConfiguration& configuration, MovieWriter& writer, AVStream*& stream,
                         QString& error)
{
    const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
    Codec encoder(h264 ? avcodec_alloc_context3(h264) : nullptr);
    if (!encoder) {
        error = QStringLiteral("The H.264 encoder (libx264) is not installed.");
        return {};
    }
    const int rate = configuration.framesPerSecond;
    encoder->width = configuration.pixelSize.width();
    encoder->height = configuration.pixelSize.height();
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->time_base = {1, rate};
    encoder->framerate = {rate, 1};
    encoder->gop_size = rate * 2;
    stream = writer.addStream(*encoder);
    AVDictionary* options = nullptr;
    // The fastest preset: a full-HD screen at 30 frames a second keeps up on two cores.
    av_dict_set(&options, "preset", "ultrafast", 0);
    av_dict_set(&options, "crf", "23", 0);
    const int opened = avcodec_open2(encoder.get(), h264, &options);
    av_dict_free(&options);
    if (!stream || opened < 0 || avcodec_parameters_from_context(stream->codecpar, encoder.get()) < 0) {
        error = QStringLiteral("The H.264 encoder could not start.");
        return {};
    }
    stream->time_base = encoder->time_base;
    return encoder;
}

class FfmpegScreenRecording final : public ScreenRecording {
public:
    FfmpegScreenRecording(ScreenRecordingDelegate delegate, int queueDepth)
        : delegate(std::move(delegate))
        , pictures(queueDepth)
    {
    }
    ~FfmpegScreenRecording() override
    {
        stopping = true;
        if (grabbing.joinable())
            grabbing.join();
        if (encoding.joinable())
            encoding.join();
    }

    bool open(const QByteArray& display, QRect area, const ScreenRecordingConfiguration& configuration,
              const std::optional<QString>& soundSource, QString& error)
    {
        grabber = openGrabber(display, area, configuration, error);
        if (!grabber)
            return false;
        writer = MovieWriter::create(configuration.outputPath, error);
        if (!writer)
            return false;
        encoder = openPictureEncoder(configuration, *writer, stream, error);
        if (!encoder)
            return false;
        if (soundSource) {
            sound = SoundTrack::open(*soundSource, *writer, error);
            if (!sound)
                return false;
        }
        const AVCodecParameters& grabbed = *grabber->streams[0]->codecpar;
        grabbedSize = {grabbed.width, grabbed.height};
        grabbedFormat = AVPixelFormat(grabbed.format);
        scaler.reset(sws_getContext(grabbed.width, grabbed.height, grabbedFormat, encoder->width, encoder->height,
                                    encoder->pix_fmt, configuration.scalesToFit ? SWS_BILINEAR : SWS_FAST_BILINEAR,
                                    nullptr, nullptr, nullptr));
        picture.reset(av_frame_alloc());
        if (!scaler || !picture) {
            error = QStringLiteral("The picture converter could not start.");
            return false;
        }
        picture->format = encoder->pix_fmt;
        picture->width = encoder->width;
        picture->height = encoder->height;
        if (av_frame_get_buffer(picture.get(), 0) < 0) {
            error = QStringLiteral("Out of memory.");
            return false;
        }
        return writer->writeHeader(error);
    }

    void begin()
    {
        startMicros = av_gettime();
        grabbing = std::thread([this] { grab(); });
        encoding = std::thread([this] { encode(); });
    }

    void stopCapture(std::function<void(std::optional<ScreenRecordingError>)> completion) override
    {
        stopping = true;
        completion(std::nullopt);
    }

private:
    void grab()
    {
        // The first picture is always taken, so a stop right after the start still gives
        // a movie that shows something.
        Packet packet(av_packet_alloc());
        bool first = true;
        while (packet && (first || !stopping)) {
            first = false;
            const int read = av_read_frame(grabber.get(), packet.get());
            if (read < 0) {
                if (!stopping)
                    grabFailure = QStringLiteral("The screen could not be read any more: %1").arg(describe(read));
                break;
            }
            pictures.push(Packet(av_packet_clone(packet.get())));
            av_packet_unref(packet.get());
        }
        stopping = true; // the sound ends with the picture
        grabber.reset();
        pictures.close();
    }

    void encode()
    {
        std::optional<std::optional<QString>> soundEnd;
        std::thread recordingSound;
        if (sound)
            recordingSound = std::thread([this, &soundEnd] {
                soundEnd = sound->run(stopping, startMicros, pictureEnd);
                if (*soundEnd)
                    stopping = true; // a movie whose sound broke off ends there
            });

        std::optional<QString> failure;
        int64_t lastPts = -1;
        while (Packet grabbed = pictures.pop()) {
            if (failure)
                continue; // keep emptying the queue until the grabber stops
            int64_t pts = av_rescale_q_rnd(grabbed->pts - startMicros, {1, 1000000}, encoder->time_base,
                                           AVRounding(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
            // A grab a little early rounds onto the slot of the one before it: it takes the
            // next slot. Grabs further behind (the grabber catching up) are dropped.
            if (pts < lastPts)
                continue;
            pts = std::max(pts, lastPts + 1);
            lastPts = pts;
            if (!encodePicture(*grabbed, pts)) {
                failure = QStringLiteral("The picture could not be encoded.");
                stopping = true;
            }
        }
        // The sound runs on to the end of the last picture, which lasts a frame.
        pictureEnd = av_rescale_q(lastPts + 1, encoder->time_base, {1, 1000000});
        if (!failure && !encodeAndWrite(*encoder, nullptr, *writer, *stream))
            failure = QStringLiteral("The picture could not be encoded.");
        if (recordingSound.joinable())
            recordingSound.join();
        if (!failure && soundEnd && *soundEnd && !grabFailure)
            failure = **soundEnd;
        QString unfinished;
        if (!writer->finish(unfinished) && !failure)
            failure = unfinished;
        writer.reset();

        if (grabFailure)
            delegate.didStopWithError({*grabFailure});
        else if (failure)
            delegate.didFailWithError({*failure});
        else
            delegate.didFinishRecording();
    }

    bool encodePicture(const AVPacket& grabbed, int64_t pts)
    {
        uint8_t* planes[4] = {};
        int strides[4] = {};
        if (av_image_fill_arrays(planes, strides, grabbed.data, grabbedFormat, grabbedSize.width(),
                                 grabbedSize.height(), 1) < 0)
            return false;
        if (av_frame_make_writable(picture.get()) < 0)
            return false;
        sws_scale(scaler.get(), planes, strides, 0, grabbedSize.height(), picture->data, picture->linesize);
        picture->pts = pts;
        return encodeAndWrite(*encoder, picture.get(), *writer, *stream);
    }

    ScreenRecordingDelegate delegate;
    PictureQueue pictures;
    std::atomic<bool> stopping = false;
    int64_t startMicros = 0;
    std::atomic<int64_t> pictureEnd = -1; // microseconds after the start; negative until known
    std::optional<QString> grabFailure; // written by the grabber, read after it closed the queue

    Input grabber;
    QSize grabbedSize;
    AVPixelFormat grabbedFormat = AV_PIX_FMT_NONE;
    std::unique_ptr<MovieWriter> writer;
    Codec encoder;
    AVStream* stream = nullptr;
    Scaler scaler;
    Frame picture;
    std::unique_ptr<SoundTrack> sound;

    std::thread grabbing;
    std::thread encoding;
};

std::optional<QString> soundSource(const ScreenRecordingConfiguration& configuration)
{
    if (configuration.capturesAudio)
        return SoundTrack::computerSound();
    if (configuration.captureMicrophone)
        return configuration.microphoneCaptureDeviceID.value_or(QStringLiteral("default"));
    return std::nullopt;
}

} // namespace

FfmpegScreenRecorder::FfmpegScreenRecorder(const Screens& screens, QByteArray display)
    : screens(screens)
    , display(std::move(display))
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        avdevice_register_all();
        // Failures reach the user through the recording's ending; the encoder's statistics
        // need not reach the terminal.
        av_log_set_level(AV_LOG_FATAL);
    });
}

ScreenRecorder::Started FfmpegScreenRecorder::startCapture(const ScreenRecordingConfiguration& configuration,
                                                           ScreenRecordingDelegate delegate)
{
    if (display.isEmpty())
        return ScreenRecordingError{QStringLiteral("There is no X display to record.")};
    const QRect area = grabArea(configuration, screens);
    if (area.width() < 1 || area.height() < 1)
        return ScreenRecordingError{QStringLiteral("The area lies outside the screen.")};

    auto recording = std::make_unique<FfmpegScreenRecording>(std::move(delegate), configuration.queueDepth);
    QString error;
    if (!recording->open(display, area, configuration, soundSource(configuration), error)) {
        QFile::remove(configuration.outputPath);
        return ScreenRecordingError{error};
    }
    recording->begin();
    return std::unique_ptr<ScreenRecording>(std::move(recording));
}

} // namespace quorvel
