#pragma once

#include <QFuture>
#include <functional>

class QThreadPool;

namespace quorvel {

// How urgent background work is: work the user waits for goes before upkeep.
enum class QualityOfService { userInitiated, utility };

// Quorvel's own pool for work off the main thread. Such work may wait: for the main thread,
// the X server, the accessibility bus or another task. Qt's global pool must stay free of
// it: the raster engine hands pieces of large fills to that pool and waits for them on the
// main thread, so a task there that waits for the main thread stops both for good.
QThreadPool& backgroundPool();

// Runs `work` on the background pool, ahead of waiting work of a lower quality.
QFuture<void> runInBackground(QualityOfService quality, std::function<void()> work);

} // namespace quorvel
