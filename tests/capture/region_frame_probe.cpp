// Rings an area of the X server it is started on with the region frame's outline, the way
// the recording and the whole-page capture do, and reports to a file once it is painted:
//   region_frame_probe <report file> <x> <y> <width> <height>   (X pixels, y down)

#include "capture/selector/region_frame.h"
#include "platform/qt/qt_screens.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QSet>

using namespace quorvel;

namespace {

void reportLine(const QString& path, const QString& line)
{
    QFile file(path);
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write((line + QLatin1Char('\n')).toUtf8());
}

// Reports once every window it watches has painted.
class FramePaintWatch final : public QObject {
public:
    FramePaintWatch(QString path, qsizetype windows)
        : path(std::move(path))
        , waiting(windows)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted.contains(watched)) {
            painted.insert(watched);
            if (painted.size() == waiting)
                reportLine(path, QStringLiteral("painted"));
        }
        return false;
    }

private:
    QString path;
    qsizetype waiting;
    QSet<QObject*> painted;
};

} // namespace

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
    FramePaintWatch watch(path, frame.windows().size());
    for (QWidget* window : frame.windows()) {
        window->installEventFilter(&watch);
        window->update();
    }
    return application.exec();
}
