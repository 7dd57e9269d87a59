// Rings an area of the X server it is started on with the region frame's outline, the way
// the recording and the whole-page capture do, and reports to a file once it is painted:
//   region_frame_probe <report file> <x> <y> <width> <height>   (X pixels, y down)

#include "capture/selector/region_frame.h"
#include "platform/qt/qt_screens.h"
#include "support/probe_report.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QSet>

using namespace quorvel;
using test::PaintWatch;
using test::report;

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 6)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QRect pixels(QString::fromLatin1(argv[2]).toInt(), QString::fromLatin1(argv[3]).toInt(),
                       QString::fromLatin1(argv[4]).toInt(), QString::fromLatin1(argv[5]).toInt());
    QtScreens screens;
    const qreal height = QGuiApplication::primaryScreen()->geometry().height();
    RegionFrame frame(screens);
    frame.open(false, flipped(QRectF(pixels), height));
    PaintWatch watch(path, frame.windows().size());
    for (QWidget* window : frame.windows()) {
        window->installEventFilter(&watch);
        window->update();
    }
    return application.exec();
}
