#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <type_traits>

namespace quorvel {

// The result of `read` run on the main thread: at once when the caller is on it, else
// through the main thread's event loop while the caller waits. For the few reads of
// widgets and screens that capture work off the main thread needs.
template <typename Read> auto readOnMainThread(Read read) -> std::invoke_result_t<Read>
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread())
        return read();
    std::invoke_result_t<Read> result{};
    QMetaObject::invokeMethod(
        application, [&] { result = read(); }, Qt::BlockingQueuedConnection);
    return result;
}

} // namespace quorvel
