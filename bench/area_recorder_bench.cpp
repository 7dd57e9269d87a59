// Recording a full-HD screen must keep up in real time: how many frames are dropped and how
// much processor time the recorder's threads use per recorded second.

#include "platform/linux/ffmpeg_screen_recorder.h"
#include "platform/sim/sim_screens.h"
#include "support/bare_x_server.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include <sys/resource.h>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

using namespace std::chrono_literals;

constexpr int width = 1920;
constexpr int height = 1080;
constexpr int framesPerSecond = 30;
constexpr auto recorded = 5s;

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
        double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The frames a movie holds and the frames its length should hold.
struct FrameCount {
    double held = 0;
    double expected = 0;
};

FrameCount framesIn(const QString& path)
{
    FrameCount count;
    AVFormatContext* movie = nullptr;
    if (avformat_open_input(&movie, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return count;
    avformat_find_stream_info(movie, nullptr);
    const int index = av_find_best_stream(movie, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index >= 0) {
        const AVStream& stream = *movie->streams[index];
        count.held = double(stream.nb_frames);
        count.expected = double(stream.duration) * av_q2d(stream.time_base) * framesPerSecond;
    }
    avformat_close_input(&movie);
    return count;
}

// Scrolls a page-like picture (bands of colour and fine detail) over the whole screen, one
// step a frame, as a user scrolling through a document would.
class ScrollingPage {
public:
    explicit ScrollingPage(const QByteArray& display)
        : connection(xcb_connect(display.constData(), nullptr))
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        root = screen->root;
        context = xcb_generate_id(connection);
        xcb_create_gc(connection, context, root, 0, nullptr);
        page.resize(size_t(width) * height * 2);
        for (int y = 0; y < height * 2; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool text = (y / 18) % 3 != 0 && ((x * 7 + y * 13) % 11) < 4 && x % 640 > 40;
                page[size_t(y) * width + x] = text ? 0x202020 : 0xf0f0f0 - uint32_t((y / 200) % 4) * 0x101000;
            }
        }
    }
    ~ScrollingPage() { xcb_disconnect(connection); }

    void show(int step)
    {
        const int top = (step * 12) % height;
        constexpr int rows = 60; // well inside the server's request size
        for (int y = 0; y < height; y += rows) {
            const auto* pixels = reinterpret_cast<const uint8_t*>(&page[size_t(top + y) * width]);
            xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, context, width, rows, 0, int16_t(y), 0, 24,
                          uint32_t(width * rows * 4), pixels);
        }
        xcb_aux_sync();
    }

private:
    void xcb_aux_sync() { free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)); }

    xcb_connection_t* connection;
    xcb_window_t root = 0;
    xcb_gcontext_t context = 0;
    std::vector<uint32_t> page;
};

void recordFullHdScreen(benchmark::State& state)
{
    int argc = 1;
    char name[] = "quorvel_bench";
    char* argv[] = {name, nullptr};
    const auto application = QCoreApplication::instance() ? nullptr : std::make_unique<QCoreApplication>(argc, argv);
    quorvel::test::BareXServer server(QSize(width, height));
    QTemporaryDir folder;
    if (server.display().isEmpty() || !folder.isValid()) {
        state.SkipWithError("Xvfb could not start");
        return;
    }
    quorvel::ScreenInfo screen{QStringLiteral("Xvfb"), QRectF(0, 0, width, height), QRectF(0, 0, width, height), 1};
    quorvel::sim::SimScreens screens;
    screens.setScreens({screen});
    quorvel::FfmpegScreenRecorder recorder(screens, server.display());
    ScrollingPage page(server.display());

    double dropped = 0;
    double cpuPerSecond = 0;
    int runs = 0;
    for (auto _ : state) {
        quorvel::ScreenRecordingConfiguration configuration;
        configuration.display = screen;
        configuration.sourceRect = QRectF(0, 0, width, height);
        configuration.pixelSize = QSize(width, height);
        configuration.framesPerSecond = framesPerSecond;
        configuration.outputPath = folder.filePath(QStringLiteral("recording.mp4"));
        std::promise<void> finished;
        quorvel::ScreenRecordingDelegate delegate{
            [&] { finished.set_value(); },
            [&](const quorvel::ScreenRecordingError&) { finished.set_value(); },
            [&](const quorvel::ScreenRecordingError&) { finished.set_value(); },
        };

        const double cpuBefore = cpuSeconds(RUSAGE_SELF);
        const double painterBefore = cpuSeconds(RUSAGE_THREAD);
        auto started = recorder.startCapture(configuration, delegate);
        auto* recording = std::get_if<std::unique_ptr<quorvel::ScreenRecording>>(&started);
        if (!recording) {
            state.SkipWithError("the recording did not start");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        for (int step = 0; std::chrono::steady_clock::now() - start < recorded; ++step) {
            page.show(step);
            std::this_thread::sleep_until(start + step * 1s / framesPerSecond);
        }
        (*recording)->stopCapture([](std::optional<quorvel::ScreenRecordingError>) {});
        finished.get_future().wait();
        recording->reset();
        const double painter = cpuSeconds(RUSAGE_THREAD) - painterBefore;
        const double seconds = std::chrono::duration<double>(recorded).count();
        cpuPerSecond += (cpuSeconds(RUSAGE_SELF) - cpuBefore - painter) / seconds;
        const FrameCount frames = framesIn(configuration.outputPath);
        dropped += (frames.expected - frames.held) / seconds;
        ++runs;
    }
    state.counters["dropped_frames_per_s"] = dropped / runs;
    state.counters["cpu_s_per_recorded_s"] = cpuPerSecond / runs;
}
BENCHMARK(recordFullHdScreen)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
