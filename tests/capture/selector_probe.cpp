// Opens the area selector over the X server it is started on, the way the application does,
// and reports to a file once every overlay has painted; with "again", once they have painted
// a second time, after a first opening was cancelled (the windows are then kept hidden);
// with "stalled", the first paint of an overlay reports "unpainted" and is held back for a
// while, so that what the screen shows before it can be read; with "uncovered", a window
// of the probe's own (blue, 400 × 300 at x, y) shows first with a panel (yellow) over its
// middle, the panel closes as the selector opens, and the main thread then stays busy a
// while, as an application's first opening keeps it:
//   selector_probe <report file> [again|stalled|uncovered <x> <y>]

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
#include "platform/qt/qt_screens.h"
#include "platform/sim/sim_desktop.h"
#include "support/probe_report.h"

#include <QApplication>
#include <QBackingStore>
#include <QFile>
#include <QPalette>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <memory>

using namespace quorvel;
using test::PaintWatch;
using test::report;

namespace {

// Holds back the first paint of any overlay.
class FirstPaintStall final : public QObject {
public:
    explicit FirstPaintStall(QString path)
        : path(std::move(path))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !stalled && dynamic_cast<OverlayView*>(watched)) {
            stalled = true;
            report(path, QStringLiteral("unpainted"));
            // Long enough for a test on a busy machine to look at the screen meanwhile.
            QThread::msleep(3000);
        }
        return false;
    }

private:
    QString path;
    bool stalled = false;
};

// A window of one colour that shows at exactly `area`, around the window manager.
std::unique_ptr<QWidget> plainWindow(const QRect& area, Qt::GlobalColor color)
{
    auto window = std::make_unique<QWidget>(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, color);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->setGeometry(area);
    window->show();
    return window;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QByteArray display = qgetenv("DISPLAY");

    sim::SimDesktop desktop;
    QtScheduler scheduler;
    QtScreens screens;
    X11WindowList windowList(display);
    X11ScreenCapture screenCapture(display, windowList);
    X11InputGrab grab(display);
    ShareableContentCache cache(screenCapture, scheduler);
    const CaptureContext context{
        screenCapture, cache, screens, scheduler, [] { return false; }, [] { return QSet<quint32>(); }};
    ScreenFreeze freeze(context);
    Preferences preferences(desktop.defaults(), desktop.appearance());
    // With "again" the first opening is cancelled once it has painted, and only the second,
    // over the kept windows once they have let go of their buffers, is reported.
    bool reopen = argc > 2 && qstrcmp(argv[2], "again") == 0;
    FirstPaintStall stall(path);
    if (argc > 2 && qstrcmp(argv[2], "stalled") == 0)
        application.installEventFilter(&stall);
    using namespace std::chrono_literals;
    RegionSelector selector(SelectorServices{context,
                                             freeze,
                                             desktop.workspace(),
                                             windowList,
                                             preferences,
                                             grab,
                                             [] { return quint64(0); },
                                             {},
                                             {},
                                             {},
                                             reopen ? Scheduler::Duration(100ms) : OverlayWindows::bufferRest});
    const auto openSelector = [&] {
        selector.prepare();
        selector.previousApp.reset();
        selector.finish = [&](auto, auto) {
            report(path, QStringLiteral("finished"));
            application.quit();
        };
        selector.open();
    };
    const bool uncovered = argc > 4 && qstrcmp(argv[2], "uncovered") == 0;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<QWidget> panel;
    if (uncovered) {
        const QPoint at(QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toInt());
        window = plainWindow(QRect(at, QSize(400, 300)), Qt::blue);
        panel = plainWindow(QRect(at + QPoint(100, 100), QSize(200, 100)), Qt::yellow);
        // Once both are on screen.
        QTimer::singleShot(1000, [&] {
            panel->hide();
            openSelector();
            QThread::msleep(500);
        });
    } else {
        openSelector();
    }

    std::unique_ptr<PaintWatch> watch;
    bool cancelled = false;
    QList<QPointer<OverlayView>> firstWindows;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (watch && watch->allPainted() && reopen) {
            watch.reset();
            for (OverlayView* view : selector.overlays())
                firstWindows << view;
            selector.finish = {};
            selector.cancel();
            cancelled = true;
            reopen = false;
            return;
        }
        if (cancelled) {
            // The next opening takes the windows once they are put away and rested.
            const bool rested = std::all_of(firstWindows.cbegin(), firstWindows.cend(), [](const auto& view) {
                return view && view->backingStore() && view->backingStore()->size().width() <= 1;
            });
            if (selector.keptOverlayCount() == 0 || !rested)
                return;
            cancelled = false;
            openSelector();
        }
        // Without a compositing manager the overlays open once the screen is frozen.
        if (watch || selector.overlays().isEmpty())
            return;
        watch =
            std::make_unique<PaintWatch>(reopen ? path + QStringLiteral(".first") : path, selector.overlays().size());
        for (OverlayView* view : selector.overlays()) {
            view->installEventFilter(watch.get());
            view->update();
        }
        report(path,
               screenCapture.showsTranslucency() ? QStringLiteral("opened clear") : QStringLiteral("opened opaque"));
        if (!reopen)
            poll.stop();
    });
    poll.start(5);
    return application.exec();
}
