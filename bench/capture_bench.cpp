// A screenshot is what the user waits for between the selection and the paste: the whole
// 2560x1440 screen to PNG bytes through the real X11 service, and a 1200x800 area cut out
// of frozen pixels, each beside the bare grab and the bare encode of the same pixels. A
// screen of text is also encoded beside a level-6 encode of its pixels, to compare sizes.

#include "capture/area_image.h"
#include "capture/capture_context.h"
#include "capture/png_encoding.h"
#include "capture/screen_freeze.h"
#include "capture/shareable_content.h"
#include "platform/linux/x11/x11_screen_capture.h"
#include "platform/linux/x11/x11_window_list.h"
#include "platform/qt/qt_scheduler.h"
#include "platform/sim/sim_screens.h"
#include "text_screen.h"

#include <benchmark/benchmark.h>

#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

#include <png.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int screenWidth = 2560;
constexpr int screenHeight = 1440;

// Something like a desktop: flat panels, gradients, thin lines and fine detail.
QImage desktopLikePicture()
{
    QImage picture(screenWidth, screenHeight, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, screenWidth, screenHeight);
    sky.setColorAt(0, QColor(40, 60, 110));
    sky.setColorAt(1, QColor(200, 120, 80));
    painter.fillRect(picture.rect(), sky);
    for (int i = 0; i < 6; ++i) {
        const QRect window(120 + i * 330, 90 + i * 170, 1100, 700);
        painter.fillRect(window, QColor(250, 250, 248));
        painter.fillRect(window.adjusted(0, 0, 0, -window.height() + 36), QColor(225, 225, 230));
        for (int line = 60; line < window.height() - 20; line += 22)
            for (int word = 20; word < window.width() - 120; word += 97)
                painter.fillRect(window.x() + word, window.y() + line, 40 + (word * 7 + line) % 50, 9,
                                 QColor((word * 3) % 90, (line * 5) % 90, 60));
    }
    return picture;
}

// An Xvfb of the benchmark's own, its root painted with a picture: the desktop-like one,
// or a screen of text.
class Display {
public:
    static Display& shared()
    {
        static Display display(desktopLikePicture());
        return display;
    }
    static Display& ofText()
    {
        static Display display(quorvel::bench::textPicture(QSize(screenWidth, screenHeight)));
        return display;
    }

    QByteArray name;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_NONE;

private:
    explicit Display(const QImage& picture)
    {
        server.start(QStandardPaths::findExecutable(QStringLiteral("Xvfb")),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("%1x%2x24").arg(screenWidth).arg(screenHeight), QStringLiteral("-nolisten"),
                      QStringLiteral("tcp")});
        while (server.waitForReadyRead(10000) && !server.canReadLine()) { }
        const QByteArray number = server.readLine().trimmed();
        if (number.isEmpty())
            return;
        name = ':' + number;
        connection = xcb_connect(name.constData(), nullptr);
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        paintRoot(picture);
    }
    ~Display()
    {
        if (connection)
            xcb_disconnect(connection);
        server.terminate();
        server.waitForFinished(5000);
    }

    void paintRoot(const QImage& picture)
    {
        const xcb_pixmap_t pixmap = xcb_generate_id(connection);
        xcb_create_pixmap(connection, 24, pixmap, root, screenWidth, screenHeight);
        const xcb_gcontext_t gc = xcb_generate_id(connection);
        xcb_create_gc(connection, gc, pixmap, 0, nullptr);
        for (int y = 0; y < screenHeight; y += 16)
            xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, screenWidth, 16, 0, int16_t(y), 0, 24,
                          uint32_t(picture.bytesPerLine() * 16), picture.constScanLine(y));
        const uint32_t background[] = {pixmap};
        xcb_change_window_attributes(connection, root, XCB_CW_BACK_PIXMAP, background);
        xcb_clear_area(connection, 0, root, 0, 0, 0, 0);
        xcb_free_gc(connection, gc);
        xcb_free_pixmap(connection, pixmap);
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }

    QProcess server;
};

// The capture services over the benchmark's display, as the application builds them.
struct Services {
    explicit Services(const QByteArray& display)
        : windowList(display)
        , screenCapture(display, windowList)
    {
        screens.setScreens({{QStringLiteral("screen"), QRectF(0, 0, screenWidth, screenHeight), {}, 1.0}});
    }

    quorvel::QtScheduler scheduler;
    quorvel::sim::SimScreens screens;
    quorvel::X11WindowList windowList;
    quorvel::X11ScreenCapture screenCapture;
    quorvel::ShareableContentCache cache{screenCapture, scheduler};
    quorvel::CaptureContext context{
        screenCapture, cache, screens, scheduler, [] { return false; }, [] { return QSet<quint32>(); }};
    quorvel::ScreenFreeze freeze{context};
};

// The least any program does to read the screen: one shared-memory image request into a
// segment made once.
QImage bareGrab(xcb_connection_t* connection, xcb_window_t root, xcb_shm_seg_t segment, uchar* memory)
{
    auto* reply = xcb_shm_get_image_reply(connection,
                                          xcb_shm_get_image(connection, root, 0, 0, screenWidth, screenHeight, ~0u,
                                                            XCB_IMAGE_FORMAT_Z_PIXMAP, segment, 0),
                                          nullptr);
    std::free(reply);
    return QImage(memory, screenWidth, screenHeight, screenWidth * 4, QImage::Format_RGB32);
}

void appendTo(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

// libpng straight on the server's 32-bit pixels at deflate's default level, with no filter as
// ours, or with libpng's own choice of filters per row.
enum class RowFilters { none, chosenPerRow };

QByteArray bareEncode(const QImage& pixels, RowFilters filters = RowFilters::none)
{
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendTo, nullptr);
    png_set_IHDR(png, info, png_uint_32(pixels.width()), png_uint_32(pixels.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (filters == RowFilters::none)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < pixels.height(); ++y)
        png_write_row(png, pixels.constScanLine(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

struct SharedSegment {
    explicit SharedSegment(xcb_connection_t* connection)
        : connection(connection)
    {
        id = shmget(IPC_PRIVATE, size_t(screenWidth) * screenHeight * 4, IPC_CREAT | 0600);
        memory = static_cast<uchar*>(shmat(id, nullptr, 0));
        segment = xcb_generate_id(connection);
        xcb_shm_attach(connection, segment, uint32_t(id), 0);
        shmctl(id, IPC_RMID, nullptr);
    }
    ~SharedSegment()
    {
        xcb_shm_detach(connection, segment);
        shmdt(memory);
    }

    xcb_connection_t* connection;
    int id = -1;
    uchar* memory = nullptr;
    xcb_shm_seg_t segment = 0;
};

bool displayReady(benchmark::State& state, const Display& display = Display::shared())
{
    if (display.connection)
        return true;
    state.SkipWithError("Xvfb did not start");
    return false;
}

void bareGrabOfTheScreen(benchmark::State& state)
{
    if (!displayReady(state))
        return;
    const Display& display = Display::shared();
    SharedSegment shared(display.connection);
    for (auto _ : state)
        benchmark::DoNotOptimize(bareGrab(display.connection, display.root, shared.segment, shared.memory));
}
BENCHMARK(bareGrabOfTheScreen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void bareEncodeOfTheScreen(benchmark::State& state)
{
    if (!displayReady(state))
        return;
    const Display& display = Display::shared();
    SharedSegment shared(display.connection);
    const QImage pixels = bareGrab(display.connection, display.root, shared.segment, shared.memory).copy();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareEncode(pixels));
}
BENCHMARK(bareEncodeOfTheScreen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// Ours: the whole screen as an area picture through the real service, to PNG bytes.
void wholeScreenToPng(benchmark::State& state, const Display& display)
{
    if (!displayReady(state, display))
        return;
    Services services(display.name);
    const QRectF wholeScreen(0, 0, screenWidth, screenHeight);
    qsizetype bytes = 0;
    for (auto _ : state) {
        const auto payload = quorvel::captureAreaImage(wholeScreen, services.screens.mainScreen(),
                                                       quorvel::ImageQuality::full, services.context, services.freeze);
        if (const auto* made = std::get_if<quorvel::Payload>(&payload))
            bytes = std::get<quorvel::Payload::Image>(made->value()).png.size();
        else
            state.SkipWithError("the capture failed");
        benchmark::DoNotOptimize(payload);
    }
    state.counters["png_kB"] = double(bytes) / 1000;
}

void fullScreenToPng(benchmark::State& state)
{
    wholeScreenToPng(state, Display::shared());
}
BENCHMARK(fullScreenToPng)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// What capture and encoding of a screen of text are measured against: the bare grab and a
// level-6 encode, with the sizes of both kinds of level-6 encode.
void bareGrabAndEncodeOfText(benchmark::State& state)
{
    const Display& display = Display::ofText();
    if (!displayReady(state, display))
        return;
    SharedSegment shared(display.connection);
    for (auto _ : state)
        benchmark::DoNotOptimize(bareEncode(bareGrab(display.connection, display.root, shared.segment, shared.memory)));
    const QImage pixels = bareGrab(display.connection, display.root, shared.segment, shared.memory).copy();
    state.counters["unfiltered_kB"] = double(bareEncode(pixels).size()) / 1000;
    state.counters["filtered_kB"] = double(bareEncode(pixels, RowFilters::chosenPerRow).size()) / 1000;
}
BENCHMARK(bareGrabAndEncodeOfText)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void textScreenToPng(benchmark::State& state)
{
    wholeScreenToPng(state, Display::ofText());
}
BENCHMARK(textScreenToPng)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

const QRect frozenArea(600, 300, 1200, 800);

void bareCutAndEncodeOfAnArea(benchmark::State& state)
{
    if (!displayReady(state))
        return;
    const Display& display = Display::shared();
    SharedSegment shared(display.connection);
    const QImage pixels = bareGrab(display.connection, display.root, shared.segment, shared.memory).copy();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareEncode(pixels.copy(frozenArea)));
}
BENCHMARK(bareCutAndEncodeOfAnArea)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// Ours: the area cut out of the frozen display and encoded, as the area picture does.
void frozenAreaToPng(benchmark::State& state)
{
    if (!displayReady(state))
        return;
    Services services(Display::shared().name);
    services.freeze.freezeScreens();
    services.freeze.pendingTask().waitForFinished();
    const quorvel::ScreenInfo screen = services.screens.mainScreen();
    const QRectF area(frozenArea.x(), screenHeight - frozenArea.bottom() - 1, frozenArea.width(), frozenArea.height());
    for (auto _ : state) {
        const std::optional<QImage> cut = services.freeze.croppedImage(screen, std::nullopt, area);
        if (!cut)
            state.SkipWithError("nothing was frozen");
        benchmark::DoNotOptimize(quorvel::encodePNG(*cut));
    }
}
BENCHMARK(frozenAreaToPng)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

} // namespace
