#pragma once

#include <QObject>

#include <functional>

namespace quorvel {

// Runs `work` on a later turn of the main thread's event loop, never inline, from any
// thread. This is also what "on the main queue" means throughout the application.
void performOnMainRunLoop(std::function<void()> work);

// As above, but dropped when `context` is destroyed before the turn comes.
void performOnMainRunLoop(const QObject* context, std::function<void()> work);

} // namespace quorvel
