#include "platform/background_queue.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/qtconcurrenttask.h>

namespace quorvel {

namespace {

// Room beyond the cores for tasks that wait rather than compute. Some wait on others of its
// tasks: a pool only as wide as the cores, one thread on one core, would hold a task that
// waits for another queued behind it for good.
constexpr int roomForWaitingTasks = 16;

} // namespace

QThreadPool& backgroundPool()
{
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool;
        made->setObjectName(QStringLiteral("Quorvel background"));
        made->setMaxThreadCount(QThread::idealThreadCount() + roomForWaitingTasks);
        // Its tasks end while the application still stands, as those of Qt's pool do; the
        // pool itself is never deleted, so that nothing started later finds it gone.
        qAddPostRoutine([] { backgroundPool().waitForDone(); });
        return made;
    }();
    return *pool;
}

QFuture<void> runInBackground(QualityOfService quality, std::function<void()> work)
{
    // The pool starts waiting work in order of priority, higher first.
    const int priority = quality == QualityOfService::userInitiated ? 1 : -1;
    return QtConcurrent::task(std::move(work)).onThreadPool(backgroundPool()).withPriority(priority).spawn();
}

} // namespace quorvel
