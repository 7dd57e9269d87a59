#include "platform/background_queue.h"

#include <QtConcurrent/qtconcurrenttask.h>

namespace quorvel {

QFuture<void> runInBackground(QualityOfService quality, std::function<void()> work)
{
    // The pool starts waiting work in order of priority, higher first.
    const int priority = quality == QualityOfService::userInitiated ? 1 : -1;
    return QtConcurrent::task(std::move(work)).withPriority(priority).spawn();
}

} // namespace quorvel
