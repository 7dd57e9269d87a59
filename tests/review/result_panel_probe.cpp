// Shows one result message on the X server it is started on, the way the application
// does, and reports to a file where it is and when it closed by itself:
//   result_panel_probe <report file> <lifetime seconds>

#include "panels/bundled_fonts.h"
#include "panels/panel/floating_panel.h"
#include "panels/panel/tip_center.h"
#include "platform/qt/qt_scheduler.h"
#include "platform/qt/qt_screens.h"
#include "review/result_view.h"
#include "support/probe_report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

using namespace quorvel;
using test::report;

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3)
        return 2;
    const QString path = arguments[1];
    registerBundledFonts();

    QtScheduler scheduler;
    QtScreens screens;
    TipCenter tips(scheduler, screens, [] { return ColorScheme::light; });
    QElapsedTimer shownFor;

    ResultView::Fields fields;
    fields.title = QStringLiteral("Copied");
    fields.message = QStringLiteral("It is on the clipboard.");
    fields.lifetime = arguments[2].toDouble();
    fields.onDismiss = [&] {
        report(path, QStringLiteral("closed %1").arg(shownFor.elapsed()));
        QCoreApplication::quit();
    };
    const ResultView::Services services{scheduler, tips, ColorScheme::light, {}};
    FloatingPanel panel(screens, ColorScheme::light, new ResultView(std::move(fields), services));
    panel.placeAtCorner(PanelCorner::bottomRight, false);
    shownFor.start();
    const QRect frame = panel.frameGeometry();
    report(path,
           QStringLiteral("shown %1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()));
    return application.exec();
}
