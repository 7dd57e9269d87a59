// Shows what floats over the screen after an area was captured from the Send list while
// items wait, on the X server it is started on, the way the application does: the ring
// around the area, the bar under it and the stack panel at the right edge. It reports
// where each is, then, once a file named as the report with ".shoot" added exists, takes a
// picture of the whole screen as a capture does, and reports that it did:
//   floating_panels_probe <report file> <picture file>

#include "capture/capture_context.h"
#include "capture/own_windows.h"
#include "capture/region_shooter.h"
#include "capture/selector/region_frame.h"
#include "capture/shareable_content.h"
#include "input/hotkey_center.h"
#include "panels/bundled_fonts.h"
#include "panels/dropdown/dropdown_list.h"
#include "panels/panel/floating_panel.h"
#include "panels/panel/panel_chrome.h"
#include "panels/panel/tip_center.h"
#include "platform/linux/x11/x11_input_monitor.h"
#include "platform/linux/x11/x11_screen_capture.h"
#include "platform/linux/x11/x11_window_list.h"
#include "platform/qt/qt_scheduler.h"
#include "platform/qt/qt_screens.h"
#include "review/stack/stack_model.h"
#include "review/stack/stack_view.h"
#include "sendlist/bar/after_capture_view.h"
#include "sendlist/bar_probe_model.h"
#include "support/probe_report.h"

#include <QApplication>
#include <QFile>

using namespace quorvel;
using test::report;
using namespace std::chrono_literals;

namespace {

QString rectText(QRect rect)
{
    return QStringLiteral("%1 %2 %3 %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3)
        return 2;
    const QString path = arguments[1];
    const QString picturePath = arguments[2];
    registerBundledFonts();

    const QByteArray display = qgetenv("DISPLAY");
    QtScheduler scheduler;
    QtScreens screens;
    X11InputMonitor monitor(screens, display);
    TipCenter tips(scheduler, screens, [] { return ColorScheme::light; });
    DropdownList list(screens, scheduler, monitor, [] { return ColorScheme::light; });
    BarProbeModel bar;

    // Two items wait on the stack.
    StackModel waiting;
    waiting.setItems({Payload::Text{QStringLiteral("first")}, Payload::Text{QStringLiteral("second")}});
    HotkeyCenter center{{bar.settings.hotKeys(), bar.preferences, bar.settings.defaults(),
                         bar.settings.systemShortcuts(), bar.settings.workspace(), bar.settings.scheduler()}};
    StackChipSources chips{[](const Payload&) { return std::nullopt; }, [](const QString&) { return false; }};
    auto* stackView = new StackView(
        {waiting, [] {}, [] {}, [] {}},
        {center, bar.settings.keyboardLayout(), bar.preferences, tips, ColorScheme::light, std::move(chips)});
    FloatingPanel stackPanel(screens, ColorScheme::light, new PanelChrome(stackView));
    stackPanel.placeAtRightEdge(bar.preferences.panelCorner());

    // The area: 600 by 300 at (400, 300) from the top left, in points with y up.
    const QRectF area(400, 1440 - 600, 600, 300);
    RegionFrame ring(screens);
    ring.open(false, area);
    auto* view = new AfterCaptureView({bar.model, std::nullopt, std::nullopt, true, [](AfterChoice) {}, {}, 56},
                                      {bar.preferences, list, screens, tips, ColorScheme::light});
    FloatingPanel barPanel(screens, ColorScheme::light, view);
    barPanel.placeBelow(area, false);

    X11WindowList windowList(display);
    X11ScreenCapture screenCapture(display, windowList);
    ShareableContentCache cache(screenCapture, scheduler);
    const CaptureContext context{
        screenCapture, cache, screens, scheduler, [] { return false; }, [] { return notCapturedWindowIDs(); }};
    scheduler.after(800ms, [&] {
        QRect ringBounds;
        for (const QWidget* side : ring.windows())
            ringBounds |= side->frameGeometry();
        report(path, QStringLiteral("ring ") + rectText(ringBounds));
        report(path, QStringLiteral("bar ") + rectText(barPanel.frameGeometry()));
        report(path, QStringLiteral("stack ") + rectText(stackPanel.frameGeometry()));
    });
    // The picture is taken once the test has looked at the screen and asks for it.
    std::function<void()> waitForAsking = [&] {
        if (!QFile::exists(path + QStringLiteral(".shoot"))) {
            scheduler.after(50ms, waitForAsking);
            return;
        }
        const CaptureResult<QImage> picture = regionSnapshot(screens.mainScreen().frame, context);
        const auto* image = std::get_if<QImage>(&picture);
        report(path, image && image->save(picturePath) ? QStringLiteral("shot") : QStringLiteral("no shot"));
    };
    waitForAsking();
    return application.exec();
}
