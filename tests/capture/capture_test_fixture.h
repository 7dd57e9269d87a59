#pragma once

#include "capture/capture_context.h"
#include "capture/screen_freeze.h"
#include "capture/shareable_content.h"
#include "support/sim_desktop_test.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>

namespace quorvel::test {

// The capture services over a simulated desktop: one 1440×900 screen at 2 pixels per
// point unless a test lays the screens out otherwise.
class CaptureTest : public SimDesktopTest {
protected:
    sim::SimScreenCapture& pictures() { return desktop.screenPictures(); }

    // The application's own not-captured windows and the practice flag, as a test sets them.
    QSet<quint32> ownNotCaptured;
    bool practising = false;

    ShareableContentCache cache{desktop.screenCapture(), desktop.scheduler()};
    CaptureContext context{
        desktop.screenCapture(),          cache, desktop.screens(), desktop.scheduler(), [this] { return practising; },
        [this] { return ownNotCaptured; }};
    ScreenFreeze freeze{context};

    RunningApplication editor = desktop.apps().launch(QStringLiteral("org.example.editor"), QStringLiteral("Editor"));

    // Runs the event loop until `condition` holds; false after 5 seconds.
    static bool eventually(const std::function<bool()>& condition)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > 5000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::yieldCurrentThread();
        }
        return true;
    }

    // What the simulated display shows at these display pixels where no window covers it.
    static QImage expectedPattern(const QRect& pixels)
    {
        QImage image(pixels.size(), QImage::Format_RGB32);
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                image.setPixel(x, y, sim::SimScreenCapture::patternAt(pixels.x() + x, pixels.y() + y));
        return image;
    }

    static QImage opaque(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }
};

} // namespace quorvel::test
