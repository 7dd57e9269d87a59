#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QMetaObject>
#include <QPointer>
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

// Hands the future's result to `handle` on the main thread, and only while `context` still
// lives. QFuture::then(context, …) of this Qt asserts when its context goes first, which a
// capture still running at a teardown must not turn into a crash.
template <typename T, typename Handle> void whenDone(QFuture<T> future, QObject* context, Handle handle)
{
    future.then(QtFuture::Launch::Sync,
                [context = QPointer<QObject>(context), handle = std::move(handle)](T result) mutable {
                    QMetaObject::invokeMethod(
                        QCoreApplication::instance(),
                        [context, handle = std::move(handle), result = std::move(result)]() mutable {
                            if (context)
                                handle(std::move(result));
                        },
                        Qt::QueuedConnection);
                });
}

} // namespace quorvel
