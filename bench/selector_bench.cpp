// From the shortcut's press to the area selector's first frame on screen: the selector
// opened on a 2560x1440 X server without a compositing manager, so it first freezes the
// screen and paints that picture under its shade, until every overlay has painted. The
// first opening of the process is measured apart from the later ones.

#include "capture/capture_context.h"
#include "capture/screen_freeze.h"
#include "capture/selector/overlay_view.h"
#include "capture/selector/region_selector.h"
#include "capture/shareable_content.h"
#include "model/settings/preferences.h"
#include "platform/linux/x11/x11_input_grab.h"
#include "platform/linux/x11/x11_screen_capture.h"
#include "platform/linux/x11/x11_window_list.h"
#include "platform/qt/qt_scheduler.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_screens.h"
#include "support/bare_x_server.h"
#include "support/x11_test_client.h"

#include "repeated_runs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSet>

#include <algorithm>
#include <memory>

namespace {

using namespace quorvel;

constexpr int screenWidth = 2560;
constexpr int screenHeight = 1440;

// Notes which overlays have painted, watching the whole application from before the
// opening: an overlay may show and paint within the first turn of the event loop.
class PaintWatch final : public QObject {
public:
    PaintWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    QSet<const QObject*> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && dynamic_cast<OverlayView*>(watched))
            painted.insert(watched);
        return false;
    }
};

struct Session {
    explicit Session(const QByteArray& display)
        : windowList(display)
        , screenCapture(display, windowList)
        , grab(display)
    {
        screens.setScreens({{QStringLiteral("screen"), QRectF(0, 0, screenWidth, screenHeight), {}, 1.0}});
    }

    sim::SimDesktop desktop;
    QtScheduler scheduler;
    sim::SimScreens screens;
    X11WindowList windowList;
    X11ScreenCapture screenCapture;
    X11InputGrab grab;
    ShareableContentCache cache{screenCapture, scheduler};
    CaptureContext context{
        screenCapture, cache, screens, scheduler, [] { return false; }, [] { return QSet<quint32>(); }};
    ScreenFreeze freeze{context};
    Preferences preferences{desktop.defaults(), desktop.appearance()};
    RegionSelector selector{SelectorServices{
        context, freeze, desktop.workspace(), windowList, preferences, grab, [] { return quint64(0); }, {}, {}, {}}};
};

Session* session = nullptr;

bool everyOverlayPainted(const RegionSelector& selector, const PaintWatch& watch)
{
    const QList<OverlayView*> overlays = selector.overlays();
    return !overlays.isEmpty() && std::all_of(overlays.cbegin(), overlays.cend(), [&](OverlayView* view) {
        return watch.painted.contains(view);
    });
}

void pressToFirstOverlayFrame(benchmark::State& state)
{
    if (!session) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    RegionSelector& selector = session->selector;
    for (auto _ : state) {
        state.PauseTiming();
        bool finished = false;
        selector.prepare();
        selector.previousApp.reset();
        selector.finish = [&finished](auto, auto) { finished = true; };
        const PaintWatch watch;
        state.ResumeTiming();

        selector.open();
        QElapsedTimer limit;
        limit.start();
        while (!everyOverlayPainted(selector, watch) && limit.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);

        state.PauseTiming();
        if (!everyOverlayPainted(selector, watch))
            state.SkipWithError("an overlay never painted");
        selector.cancel();
        while (!finished)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
// The first opening of the process apart, registered first so that it runs first: it makes
// what later openings find ready.
void firstPressToFirstOverlayFrame(benchmark::State& state)
{
    pressToFirstOverlayFrame(state);
}
BENCHMARK(firstPressToFirstOverlayFrame)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(pressToFirstOverlayFrame)->Apply(repeatedRuns<20>);

} // namespace

int main(int argc, char** argv)
{
    test::BareXServer server({screenWidth, screenHeight});
    std::unique_ptr<Session> running;
    std::unique_ptr<QApplication> application;
    if (!server.display().isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", server.display());
        application = std::make_unique<QApplication>(argc, argv);
        running = std::make_unique<Session>(server.display());
        // Here, not by the first open. After the application has connected: the server
        // forks a helper then, and each page of its screen costs a copy on its next write.
        test::X11TestClient(server.display()).drawOverOnce(QRect(0, 0, screenWidth, screenHeight));
        session = running.get();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    session = nullptr;
    return 0;
}
