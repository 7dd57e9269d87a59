// Shows the bar after a capture under a captured area on the X server it is started on,
// the way the application does, and reports to a file where its "To" control is, when its
// list opens and closes and which destination is chosen:
//   after_bar_probe <report file>

#include "panels/bundled_fonts.h"
#include "panels/dropdown/dropdown_list.h"
#include "panels/panel/floating_panel.h"
#include "panels/panel/tip_center.h"
#include "platform/linux/x11/x11_input_monitor.h"
#include "platform/qt/qt_scheduler.h"
#include "platform/qt/qt_screens.h"
#include "sendlist/bar/after_capture_view.h"
#include "sendlist/bar/bar_dropdown.h"
#include "sendlist/bar_probe_model.h"
#include "support/probe_report.h"

#include <QApplication>
#include <QFile>
#include <QPainter>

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
    if (arguments.size() != 2)
        return 2;
    const QString path = arguments[1];
    registerBundledFonts();

    QtScheduler scheduler;
    QtScreens screens;
    X11InputMonitor monitor(screens, qgetenv("DISPLAY"));
    TipCenter tips(scheduler, screens, [] { return ColorScheme::light; });
    DropdownList list(screens, scheduler, monitor, [] { return ColorScheme::light; });

    BarProbeModel bar;
    Preferences& preferences = bar.preferences;
    const std::shared_ptr<PaletteModel>& model = bar.model;

    QImage capture(600, 300, QImage::Format_RGB32);
    capture.fill(QColor(70, 110, 160));
    auto* view = new AfterCaptureView({model,
                                       capture,
                                       std::nullopt,
                                       true,
                                       [&](AfterChoice choice) {
                                           report(path, QStringLiteral("choice ") + rawValue(choice));
                                           if (choice == AfterChoice::cancel)
                                               QCoreApplication::quit();
                                       },
                                       {},
                                       56},
                                      {preferences, list, screens, tips, ColorScheme::light});
    FloatingPanel panel(screens, ColorScheme::light, view);
    // Under an area at the top left quarter, as after a capture there (points, y up).
    const QRectF area(1400, 1440 - 500, 600, 300);
    panel.placeBelow(area, false);
    QObject::connect(model.get(), &PaletteModel::changed, [&] {
        report(path, QStringLiteral("stop %1 %2").arg(model->stopIndex()).arg(model->destinationTitle()));
    });

    scheduler.after(300ms, [&] {
        const BarDropdown* to = view->destinationDropdown();
        report(path, QStringLiteral("bar ") + rectText(panel.frameGeometry()));
        report(path, QStringLiteral("to ") + rectText(QRect(to->mapToGlobal(QPoint(0, 0)), to->size())));
    });
    // Whether the list is open, as it changes.
    bool wasOpen = false;
    std::function<void()> watch = [&] {
        if (list.isOpen() != wasOpen) {
            wasOpen = list.isOpen();
            report(path,
                   wasOpen ? QStringLiteral("list open ") + rectText(list.openPanel()->frameGeometry())
                           : QStringLiteral("list closed"));
        }
        scheduler.after(50ms, watch);
    };
    watch();
    return application.exec();
}
