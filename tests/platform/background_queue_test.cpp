// Background work waits: for the main thread, and for other background work. Neither may
// starve Qt's own drawing, nor the background pool itself, whatever the number of cores.

#include "platform/background_queue.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <vector>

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

TEST(BackgroundQueue, moreWaitingTasksThanCoresEachWaitingForTheNextAllFinish)
{
    // Each task waits until the one queued after it has started: a pool as wide as the
    // cores holds the first ones waiting for good.
    const int tasks = QThread::idealThreadCount() + 4;
    std::vector<std::unique_ptr<QSemaphore>> begun;
    for (int task = 0; task <= tasks; ++task)
        begun.push_back(std::make_unique<QSemaphore>());
    begun[std::size_t(tasks)]->release(); // the last one waits for nothing
    std::atomic<int> gaveUp = 0;
    std::vector<QFuture<void>> running;
    for (int task = 0; task < tasks; ++task)
        running.push_back(runInBackground(QualityOfService::utility, [&, task] {
            begun[std::size_t(task)]->release();
            if (!begun[std::size_t(task) + 1]->tryAcquire(1, longestWaitMs))
                ++gaveUp;
            begun[std::size_t(task) + 1]->release();
        }));
    for (QFuture<void>& task : running)
        task.waitForFinished();
    EXPECT_EQ(gaveUp, 0);
}

} // namespace
} // namespace quorvel
