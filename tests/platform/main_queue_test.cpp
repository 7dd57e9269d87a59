#include "platform/main_queue.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <memory>
#include <vector>

namespace quorvel {
namespace {

TEST(MainQueueTest, neverRunsInlineAndKeepsOrder)
{
    std::vector<int> order;
    performOnMainRunLoop([&] { order.push_back(1); });
    performOnMainRunLoop([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(MainQueueTest, workPostedFromAnotherThreadRunsOnTheMainThread)
{
    QThread* ranOn = nullptr;
    std::unique_ptr<QThread> worker(
        QThread::create([&] { performOnMainRunLoop([&] { ranOn = QThread::currentThread(); }); }));
    worker->start();
    worker->wait();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
}

TEST(MainQueueTest, workForADestroyedContextIsDropped)
{
    bool ran = false;
    auto context = std::make_unique<QObject>();
    performOnMainRunLoop(context.get(), [&] { ran = true; });
    context.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace quorvel
