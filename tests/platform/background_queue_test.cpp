// Background work waits for the main thread; it must not starve Qt's own drawing, which
// the main thread waits for, however few cores there are.

#include "platform/background_queue.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSemaphore>
#include <QThreadPool>

#include <atomic>
#include <memory>

namespace quorvel {
namespace {

constexpr int longestWaitMs = 10000;

// A large translucent rounded shape, as the setup's cards and the buttons' overlays paint:
// the raster engine splits its fill into pieces for Qt's global pool and waits for them.
void paintLargeRoundedShape()
{
    QImage canvas(1600, 1200, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(20.5, 20.5, 1550, 1150), 40, 40);
    painter.fillPath(shape, QColor(30, 90, 200, 140));
    painter.strokePath(shape, QPen(QColor(0, 0, 0, 90), 6));
}

// Runs the main thread's events until `future` is finished, for at most the longest wait.
void runEventsUntilFinished(const QFuture<void>& future)
{
    const QDeadlineTimer deadline(longestWaitMs + 5000);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Qt's pool at one thread, as on a machine of one core, for the test's time.
class OneThreadInQtsPool {
public:
    OneThreadInQtsPool()
        : before(QThreadPool::globalInstance()->maxThreadCount())
    {
        QThreadPool::globalInstance()->setMaxThreadCount(1);
    }
    ~OneThreadInQtsPool() { QThreadPool::globalInstance()->setMaxThreadCount(before); }

private:
    int before;
};

TEST(BackgroundQueue, workWaitingForTheMainThreadLeavesQtsPoolFreeForTheMainThreadsDrawing)
{
    const OneThreadInQtsPool oneCore;
    QSemaphore started;
    auto answered = std::make_shared<QSemaphore>();
    std::atomic<bool> heard = false;
    const QFuture<void> waiting = runInBackground(QualityOfService::userInitiated, [&, answered] {
        QMetaObject::invokeMethod(
            qApp, [answered] { answered->release(); }, Qt::QueuedConnection);
        started.release();
        heard = answered->tryAcquire(1, longestWaitMs);
    });
    ASSERT_TRUE(started.tryAcquire(1, longestWaitMs));

    // The main thread draws before it gets to the question.
    paintLargeRoundedShape();
    runEventsUntilFinished(waiting);
    ASSERT_TRUE(waiting.isFinished());
    EXPECT_TRUE(heard) << "the main thread answered before the background work gave up";
}

} // namespace
} // namespace quorvel
