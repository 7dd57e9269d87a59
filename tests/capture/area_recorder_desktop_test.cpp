#include "capture/recording/area_recorder.h"

#include "model/history/handoffs_folder.h"
#include "model/settings/preferences.h"
#include "platform/linux/ffmpeg_movie_reading.h"
#include "platform/linux/ffmpeg_screen_recorder.h"
#include "platform/linux/ffmpeg_video_probe.h"
#include "shown_region_frame.h"
#include "support/bare_x_server.h"
#include "support/compositing_manager.h"
#include "support/file_mode.h"
#include "support/real_desktop.h"
#include "support/sim_desktop_test.h"
#include "support/sound_server.h"
#include "support/x11_test_client.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using test::RealDesktop;
using Ending = AreaRecorder::Ending;

// Lets real time pass with the event loop running.
void keepRunning(std::chrono::milliseconds time)
{
    RealDesktop::waitUntil([] { return false; }, time);
}

// When the movie's stream of `type` starts and ends, in seconds.
struct Span {
    double start = 0;
    double end = 0;
};

// Whether the movie holds a stream of `type`.
bool hasStream(const QString& path, AVMediaType type)
{
    const ffmpeg::Input movie = ffmpeg::openMovie(path);
    return movie && av_find_best_stream(movie.get(), type, -1, -1, nullptr, 0) >= 0;
}

// The span of the packets of the movie's stream of `type`; none without one.
std::optional<Span> packetSpan(const QString& path, AVMediaType type)
{
    const ffmpeg::Input movie = ffmpeg::openMovie(path);
    const int index = movie ? av_find_best_stream(movie.get(), type, -1, -1, nullptr, 0) : -1;
    if (index < 0)
        return std::nullopt;
    const double unit = av_q2d(movie->streams[index]->time_base);
    std::optional<Span> span;
    const ffmpeg::Packet packet(av_packet_alloc());
    while (av_read_frame(movie.get(), packet.get()) >= 0) {
        if (packet->stream_index == index && packet->pts != AV_NOPTS_VALUE) {
            const Span seen{double(packet->pts) * unit, double(packet->pts + packet->duration) * unit};
            span = span ? Span{std::min(span->start, seen.start), std::max(span->end, seen.end)} : seen;
        }
        av_packet_unref(packet.get());
    }
    return span;
}

// The root mean square of the movie's sound over its last `seconds`, full scale 1.
double loudnessOfTheEnd(const QString& path, double seconds)
{
    const ffmpeg::Input movie = ffmpeg::openMovie(path);
    const int index = movie ? av_find_best_stream(movie.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) : -1;
    if (index < 0)
        return 0;
    const ffmpeg::Codec decoder = ffmpeg::openDecoder(*movie->streams[index]);
    const ffmpeg::Packet packet(av_packet_alloc());
    const ffmpeg::Frame frame(av_frame_alloc());
    std::vector<float> samples; // the first channel's
    const auto takeFrames = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            if (frame->format == AV_SAMPLE_FMT_FLTP) {
                const auto* first = reinterpret_cast<const float*>(frame->extended_data[0]);
                samples.insert(samples.end(), first, first + frame->nb_samples);
            }
            av_frame_unref(frame.get());
        }
    };
    while (decoder && av_read_frame(movie.get(), packet.get()) >= 0) {
        if (packet->stream_index == index && avcodec_send_packet(decoder.get(), packet.get()) >= 0)
            takeFrames();
        av_packet_unref(packet.get());
    }
    if (decoder) {
        avcodec_send_packet(decoder.get(), nullptr);
        takeFrames();
    }
    const std::size_t count = std::min(samples.size(), std::size_t(seconds * 48000));
    double sum = 0;
    for (std::size_t at = samples.size() - count; at < samples.size(); ++at)
        sum += double(samples[at]) * samples[at];
    return count == 0 ? 0 : std::sqrt(sum / double(count));
}

// An area recorder on a real X server: the screen as the application sees it, our settings
// on the simulated desktop, the movie made by FFmpeg.
class Recording {
public:
    Recording(const QByteArray& display, const ScreenInfo& screen)
        : screen(screen)
        , recorder(settings.screens(), display)
    {
        settings.displays().setScreens({screen});
    }

    std::optional<RecordingFailure> start(const QRectF& area, RecordingSound sound = RecordingSound::off,
                                          const std::optional<QString>& microphone = std::nullopt)
    {
        return areaRecorder.start(screen, area, sound, microphone,
                                  [this](const Ending& ending) { endings.push_back(ending); });
    }
    void stop(bool discard) { areaRecorder.stop(discard); }

    // The one ending, after waiting a little longer for a second one that must not come.
    std::optional<Ending> ending()
    {
        RealDesktop::waitUntil([this] { return !endings.empty(); }, 15s);
        keepRunning(300ms);
        EXPECT_EQ(endings.size(), 1u) << "a recording ends exactly once";
        return endings.empty() ? std::nullopt : std::optional(endings.front());
    }

    sim::SimDesktop settings;
    Preferences preferences{settings.defaults(), settings.appearance()};

private:
    ScreenInfo screen;
    FfmpegScreenRecorder recorder;
    AreaRecorder areaRecorder{recorder, settings.screens(), preferences, settings.scheduler()};
    std::vector<Ending> endings;
};

const ScreenInfo xvfbScreen{QStringLiteral("Xvfb"), QRectF(0, 0, RealDesktop::screenWidth, RealDesktop::screenHeight),
                            QRectF(0, 0, RealDesktop::screenWidth, RealDesktop::screenHeight), 1};

// X's top-left rectangle as an area in global points, y up.
QRectF areaOf(QRect onScreen)
{
    return flipped(QRectF(onScreen), RealDesktop::screenHeight);
}

class AreaRecorderDesktopTest : public testing::Test {
protected:
    void SetUp() override
    {
        QUORVEL_REQUIRE_REAL_DESKTOP();
        client = std::make_unique<test::X11TestClient>(RealDesktop::shared()->display());
        ASSERT_TRUE(client->isConnected());
        client->movePointer({RealDesktop::screenWidth - 10, RealDesktop::screenHeight - 10});
        recording = std::make_unique<Recording>(RealDesktop::shared()->display(), xvfbScreen);
    }

    // A window without decoration that fills `geometry` with one colour.
    xcb_window_t paintedWindow(QRect geometry, quint32 rgb)
    {
        const xcb_window_t window = client->create(geometry, true);
        client->map(window);
        paint(window, rgb);
        return window;
    }
    void paint(xcb_window_t window, quint32 rgb)
    {
        xcb_change_window_attributes(client->connection, window, XCB_CW_BACK_PIXEL, &rgb);
        xcb_clear_area(client->connection, 0, window, 0, 0, 0, 0);
        client->sync();
    }

    // The colour the screen shows at `point` (X pixels), as whoever reads the screen gets it.
    QColor shownAt(QPoint point)
    {
        auto* image = xcb_get_image_reply(client->connection,
                                          xcb_get_image(client->connection, XCB_IMAGE_FORMAT_Z_PIXMAP, client->root,
                                                        qint16(point.x()), qint16(point.y()), 1, 1, ~0u),
                                          nullptr);
        QColor colour;
        if (image && xcb_get_image_data_length(image) >= 4) {
            const uint8_t* bytes = xcb_get_image_data(image);
            colour = QColor(bytes[2], bytes[1], bytes[0]);
        }
        std::free(image);
        return colour;
    }

    static QString finishedFile(const std::optional<Ending>& ending)
    {
        const auto* finished = ending ? std::get_if<AreaRecorder::Finished>(&*ending) : nullptr;
        return finished ? finished->file.toLocalFile() : QString();
    }

    std::unique_ptr<test::X11TestClient> client;
    std::unique_ptr<Recording> recording;
};

TEST_F(AreaRecorderDesktopTest, RecordsTheAreaScaledToTheQualityWithTheColoursItShowed)
{
    const QRect shown(100, 120, 1400, 300);
    const xcb_window_t window = paintedWindow(shown.adjusted(-40, -40, 40, 40), 0x000000);
    recording->preferences.setVideoQuality(VideoQuality::light); // 15 frames a second, 1280 wide at most
    // Each colour holds for six frames.
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};
    constexpr auto span = 400ms;

    paint(window, colours.front().rgb() & 0xffffff);
    ASSERT_EQ(recording->start(areaOf(shown)), std::nullopt);
    for (const QColor& colour : colours) {
        paint(window, colour.rgb() & 0xffffff);
        keepRunning(span);
    }
    recording->stop(false);
    const QString movie = finishedFile(recording->ending());
    ASSERT_FALSE(movie.isEmpty()) << "the recording did not finish";

    EXPECT_EQ(test::posixMode(movie), 0600);
    const FfmpegVideoProbe probe;
    const std::optional<double> length = probe.duration(movie);
    ASSERT_TRUE(length);
    EXPECT_NEAR(*length, 2.0, 0.35);
    for (int index = 0; index < colours.size(); ++index) {
        const double middle = (index + 0.5) * std::chrono::duration<double>(span).count();
        const QImage frame = probe.frameAt(movie, middle, {4000, 4000});
        ASSERT_EQ(frame.size(), QSize(1280, 274)) << "1400 x 300 points shrunk to the light cap, sides even";
        const QColor seen = frame.pixelColor(frame.width() / 2, frame.height() / 2);
        const QColor expected = colours[index];
        EXPECT_NEAR(seen.red(), expected.red(), 24) << "at " << middle << " s";
        EXPECT_NEAR(seen.green(), expected.green(), 24) << "at " << middle << " s";
        EXPECT_NEAR(seen.blue(), expected.blue(), 24) << "at " << middle << " s";
    }
    EXPECT_FALSE(hasStream(movie, AVMEDIA_TYPE_AUDIO));
    QFile::remove(movie);
}

bool closeInColour(const QColor& seen, const QColor& expected)
{
    return std::abs(seen.red() - expected.red()) <= 24 && std::abs(seen.green() - expected.green()) <= 24 &&
        std::abs(seen.blue() - expected.blue()) <= 24;
}

// The area ringed by the recording frame, as the recording flow shows it, is what the movie
// holds, and the computer's sound starts with the first picture: with and without a
// compositing manager.
TEST_F(AreaRecorderDesktopTest, AFramedAreaIsRecordedAsItShowsWithItsSoundFromTheFirstPicture)
{
    test::SoundServer sound;
    if (!sound.unavailableReason().isEmpty())
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "no sound server: " << sound.unavailableReason().toStdString();
    const QRect area(600, 300, 720, 500);
    // The known picture: a quarter of the area in each of four colours, on white.
    paintedWindow(area.adjusted(-80, -80, 80, 80), 0xffffff);
    const QList<std::pair<QRect, QColor>> quarters{{QRect(600, 300, 360, 250), Qt::red},
                                                   {QRect(960, 300, 360, 250), Qt::green},
                                                   {QRect(600, 550, 360, 250), Qt::blue},
                                                   {QRect(960, 550, 360, 250), Qt::yellow}};
    for (const auto& [rect, colour] : quarters)
        paintedWindow(rect, colour.rgb() & 0xffffff);
    const QColor frameRed(255, 59, 48);

    for (const bool withCompositor : {false, true}) {
        SCOPED_TRACE(withCompositor ? "with a compositing manager" : "without one");
        const test::CompositingManager compositing(*RealDesktop::shared(), *client, withCompositor);
        if (!compositing.unavailableReason().isEmpty())
            QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << compositing.unavailableReason().toStdString();
        ASSERT_EQ(compositing.runs(), withCompositor);

        const test::ShownRegionFrame frame(*RealDesktop::shared(), area);
        ASSERT_TRUE(frame.waitUntilPainted()) << "the frame never painted";
        const QPoint besideTheArea(area.left() - 2, area.center().y());
        EXPECT_TRUE(RealDesktop::waitUntil([&] { return closeInColour(shownAt(besideTheArea), frameRed); }))
            << "the ring shows " << shownAt(besideTheArea).name().toStdString() << " beside the area";
        for (const auto& [rect, colour] : quarters)
            EXPECT_TRUE(closeInColour(shownAt(rect.topLeft()), colour))
                << "the screen shows " << shownAt(rect.topLeft()).name().toStdString() << " at the area's corner";

        test::Tone tone(8);
        ASSERT_TRUE(tone.isPlaying()) << "pacat plays the tone";
        Recording withSound(RealDesktop::shared()->display(), xvfbScreen);
        ASSERT_EQ(withSound.start(areaOf(area), RecordingSound::computer), std::nullopt);
        keepRunning(3s);
        withSound.stop(false);
        const QString movie = finishedFile(withSound.ending());
        ASSERT_FALSE(movie.isEmpty()) << "the recording did not finish";
        const auto removeMovie = qScopeGuard([movie] { QFile::remove(movie); });

        const FfmpegVideoProbe probe;
        for (const double second : {0.2, 1.5, 2.7}) {
            const QImage picture = probe.frameAt(movie, second, {4000, 4000});
            ASSERT_EQ(picture.size(), area.size()) << "at " << second << " s";
            for (const auto& [rect, colour] : quarters) {
                const QPoint inside = rect.translated(-area.topLeft()).center();
                EXPECT_TRUE(closeInColour(picture.pixelColor(inside), colour))
                    << "at " << second << " s the movie shows " << picture.pixelColor(inside).name().toStdString()
                    << " where the screen shows " << colour.name().toStdString();
            }
        }
        const std::optional<Span> picture = packetSpan(movie, AVMEDIA_TYPE_VIDEO);
        const std::optional<Span> heard = packetSpan(movie, AVMEDIA_TYPE_AUDIO);
        ASSERT_TRUE(picture && heard) << "the movie has pictures and sound";
        EXPECT_NEAR(heard->start, picture->start, 0.1) << "the sound starts with the first picture";
        // Within a few sound frames: the encoder ends on whole frames of 21 ms.
        EXPECT_NEAR(heard->end, picture->end, 0.1) << "the sound ends with the last picture";
        // The tone plays on past the stop: the sound's end holds it, not silence.
        EXPECT_GT(loudnessOfTheEnd(movie, 0.25), 0.1);
    }
}

TEST_F(AreaRecorderDesktopTest, StopRightAfterTheStartFinishesOnceWithAPicture)
{
    ASSERT_EQ(recording->start(areaOf(QRect(0, 0, 640, 480))), std::nullopt);
    recording->stop(false);
    const QString movie = finishedFile(recording->ending());
    ASSERT_FALSE(movie.isEmpty());
    EXPECT_FALSE(FfmpegVideoProbe().frameAt(movie, 0, {640, 480}).isNull());
    QFile::remove(movie);
}

TEST_F(AreaRecorderDesktopTest, DiscardRemovesTheMovieAndEndsOnce)
{
    ASSERT_EQ(recording->start(areaOf(QRect(0, 0, 640, 480))), std::nullopt);
    keepRunning(500ms);
    recording->stop(true);
    const std::optional<Ending> ending = recording->ending();
    ASSERT_TRUE(ending);
    EXPECT_TRUE(std::holds_alternative<AreaRecorder::Discarded>(*ending));
    const QDir handoffs(HandoffsFolder::url().toLocalFile());
    EXPECT_TRUE(handoffs.entryList({QStringLiteral("Recording-*.mp4")}, QDir::Files).isEmpty());
}

TEST(AreaRecorderDisplayTest, DisplayThatGoesAwayFailsOnceAndKeepsTheMovie)
{
    auto server = std::make_unique<test::BareXServer>(QSize(800, 600));
    if (server->display().isEmpty())
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "Xvfb could not start";
    const ScreenInfo screen{QStringLiteral("bare"), QRectF(0, 0, 800, 600), QRectF(0, 0, 800, 600), 1};
    Recording recording(server->display(), screen);
    ASSERT_EQ(recording.start(QRectF(0, 0, 400, 300)), std::nullopt);
    keepRunning(500ms);
    server.reset();

    const std::optional<Ending> ending = recording.ending();
    ASSERT_TRUE(ending);
    const auto* failed = std::get_if<AreaRecorder::Failed>(&*ending);
    ASSERT_NE(failed, nullptr);
    EXPECT_TRUE(std::holds_alternative<ScreenRecordingError>(failed->error));
    EXPECT_FALSE(message(failed->error).isEmpty());
    ASSERT_TRUE(failed->file);
    EXPECT_FALSE(FfmpegVideoProbe().frameAt(failed->file->toLocalFile(), 0, {400, 300}).isNull())
        << "what was recorded before the display went away stays usable";
    QFile::remove(failed->file->toLocalFile());
    recording.stop(false); // the recording stopped by itself: nothing more happens
    keepRunning(100ms);
}

TEST_F(AreaRecorderDesktopTest, SoundComesFromTheOutputOrTheChosenMicrophone)
{
    test::SoundServer sound;
    if (!sound.unavailableReason().isEmpty())
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "no sound server: " << sound.unavailableReason().toStdString();
    // The silent output's monitor stands in for a microphone: it is a source like any other.
    for (const auto& [choice, microphone] :
         {std::pair{RecordingSound::computer, std::optional<QString>()},
          std::pair{RecordingSound::microphone, std::optional(QStringLiteral("silent.monitor"))}}) {
        SCOPED_TRACE(soundLine(choice).toStdString());
        Recording withSound(RealDesktop::shared()->display(), xvfbScreen);
        ASSERT_EQ(withSound.start(areaOf(QRect(0, 0, 320, 240)), choice, microphone), std::nullopt);
        keepRunning(1s);
        withSound.stop(false);
        const QString movie = finishedFile(withSound.ending());
        ASSERT_FALSE(movie.isEmpty());
        EXPECT_TRUE(hasStream(movie, AVMEDIA_TYPE_VIDEO));
        EXPECT_TRUE(hasStream(movie, AVMEDIA_TYPE_AUDIO));
        QFile::remove(movie);
    }
}

TEST_F(AreaRecorderDesktopTest, MissingMicrophoneRefusesTheStartAndLeavesNoFile)
{
    test::SoundServer sound;
    if (!sound.unavailableReason().isEmpty())
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "no sound server: " << sound.unavailableReason().toStdString();
    const std::optional<RecordingFailure> refused =
        recording->start(areaOf(QRect(0, 0, 320, 240)), RecordingSound::microphone, QStringLiteral("unplugged"));
    ASSERT_TRUE(refused);
    EXPECT_TRUE(message(*refused).contains(QStringLiteral("unplugged"))) << message(*refused).toStdString();
    const QDir handoffs(HandoffsFolder::url().toLocalFile());
    EXPECT_TRUE(handoffs.entryList({QStringLiteral("Recording-*.mp4")}, QDir::Files).isEmpty());
}

} // namespace
} // namespace quorvel
