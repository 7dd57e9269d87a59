#pragma once

#include <QFuture>
#include <functional>

namespace quorvel {

// How urgent background work is: work the user waits for goes before upkeep.
enum class QualityOfService { userInitiated, utility };

// Runs `work` on the shared thread pool, ahead of waiting work of a lower quality.
QFuture<void> runInBackground(QualityOfService quality, std::function<void()> work);

} // namespace quorvel
