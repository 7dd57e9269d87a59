#include "platform/log.h"

#include <gtest/gtest.h>

#include <QThread>

#include <memory>
#include <vector>

namespace quorvel {
namespace {

TEST(LogStoreTest, keepsTheApplicationsCategoriesAndReadsThemBackByTimeAndCategory)
{
    LogStore& store = LogStore::process();
    store.clear();
    const QDateTime before = QDateTime::currentDateTimeUtc();
    qCInfo(logTiming) << "capture 12 ms";
    qCWarning(logHandoff) << "focus moved";
    qInfo("not ours");

    const auto all = store.entries(before);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].category, QStringLiteral("app.quorvel.timing"));
    EXPECT_EQ(all[0].text, QStringLiteral("capture 12 ms"));
    const auto timing = store.entries({}, QStringLiteral("app.quorvel.timing"));
    ASSERT_EQ(timing.size(), 1);
    EXPECT_TRUE(store.entries(QDateTime::currentDateTimeUtc().addSecs(60)).isEmpty());
}

TEST(LogStoreTest, dropsTheOldestPastItsCapacity)
{
    LogStore store(3);
    for (int i = 0; i < 5; ++i)
        store.append({QDateTime::currentDateTimeUtc(), QStringLiteral("app.quorvel.input"), QString::number(i)});
    const auto kept = store.entries();
    ASSERT_EQ(kept.size(), 3);
    EXPECT_EQ(kept.first().text, QStringLiteral("2"));
}

TEST(LogStoreTest, takesEntriesFromManyThreads)
{
    LogStore store;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back(QThread::create([&store] {
            for (int i = 0; i < 500; ++i)
                store.append({QDateTime::currentDateTimeUtc(), QStringLiteral("app.quorvel.input"), {}});
        }));
        threads.back()->start();
    }
    for (auto& thread : threads)
        thread->wait();
    EXPECT_EQ(store.entries().size(), 2000);
}

} // namespace
} // namespace quorvel
