#include "platform/main_queue.h"

#include <QCoreApplication>
#include <QPointer>

namespace quorvel {

void performOnMainRunLoop(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

void performOnMainRunLoop(const QObject* context, std::function<void()> work)
{
    performOnMainRunLoop([guard = QPointer<const QObject>(context), work = std::move(work)] {
        if (guard)
            work();
    });
}

} // namespace quorvel
