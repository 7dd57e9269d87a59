#include "model/settings/stored_record_list.h"
#include "model/settings/capture_choices.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QTemporaryDir>

namespace quorvel::test {
namespace {

class StoredRecordListTest : public testing::Test {
protected:
    QTemporaryDir folder;
    Defaults store{folder.filePath(QStringLiteral("app.json"))};
    StoredRecordList<Route> routes{store, QStringLiteral("routes")};
    const QString key = QStringLiteral("routes");

    QList<Route> reopened() const
    {
        Defaults again(store.filePath());
        return StoredRecordList<Route>(again, key).read().records;
    }
};

const Route safariToChat{QStringLiteral("com.apple.Safari"), QStringLiteral("com.openai.chat")};
const Route mailToClaude{QStringLiteral("com.apple.mail"), QStringLiteral("com.anthropic.claudefordesktop")};

TEST_F(StoredRecordListTest, oneBadRecordLeavesTheOthersUsableAndItsListIsKeptBeforeTheFirstWrite)
{
    const QByteArray stored = R"([{"from":"com.apple.Safari","to":"com.openai.chat"},)"
                              R"({"from":"com.apple.Notes"},)"
                              R"({"from":"com.apple.mail","to":"com.anthropic.claudefordesktop"}])";
    store.set(key, stored);

    const auto reading = routes.read();
    EXPECT_EQ(reading.records, (QList<Route>{safariToChat, mailToClaude}));
    EXPECT_TRUE(reading.found);
    EXPECT_FALSE(reading.whole);
    EXPECT_FALSE(store.contains(routes.backupKey())) << "reading changes nothing";

    routes.write(reading.records);
    EXPECT_EQ(store.data(routes.backupKey()), stored) << "the raw value, bad record included, is kept aside";
    EXPECT_EQ(reopened(), (QList<Route>{safariToChat, mailToClaude}));
    EXPECT_TRUE(routes.read().whole);

    // Once the list reads whole again, writes leave the kept value alone.
    routes.write({safariToChat});
    EXPECT_EQ(store.data(routes.backupKey()), stored);
    EXPECT_EQ(reopened(), QList<Route>{safariToChat});
}

TEST_F(StoredRecordListTest, aListDamagedAgainKeepsEachDamagedValue)
{
    const QByteArray firstDamage = R"([{"from":"com.apple.Notes"}])";
    const QByteArray secondDamage = R"([{"from":"com.apple.mail","to":)";
    const QByteArray thirdDamage = R"({"not":"a list"})";
    for (const QByteArray& damaged : {firstDamage, secondDamage, thirdDamage}) {
        store.set(key, damaged); // as a later launch finds it
        StoredRecordList<Route>(store, key).write({safariToChat});
    }

    const QStringList kept = routes.keptAsideKeys();
    ASSERT_EQ(kept.size(), 3);
    EXPECT_EQ(kept.first(), routes.backupKey());
    QList<QVariant> keptValues;
    for (const QString& each : kept)
        keptValues.append(store.object(each));
    EXPECT_EQ(keptValues, (QList<QVariant>{firstDamage, secondDamage, thirdDamage})) << "oldest first, none replaced";
    EXPECT_EQ(reopened(), QList<Route>{safariToChat});
}

TEST_F(StoredRecordListTest, whatIsKeptAsideDependsOnWhatWasStored)
{
    const struct {
        const char* what;
        QVariant stored; // invalid: nothing stored
        bool whole;
        bool keptAside;
    } cases[] = {
        {"nothing", QVariant(), true, false},
        {"a whole list", QByteArray(R"([{"from":"a","to":"b"}])"), true, false},
        {"an empty list", QByteArray("[]"), true, false},
        {"damaged data", QByteArray(R"([{"from":"a","to":)"), false, true},
        {"an object, not a list", QByteArray(R"({"from":"a","to":"b"})"), false, true},
        {"a text, not data", QStringLiteral("[]"), false, true},
    };
    for (const auto& example : cases) {
        store.clear();
        store.set(key, example.stored);
        EXPECT_EQ(routes.read().whole, example.whole) << example.what;
        routes.write({mailToClaude});
        EXPECT_EQ(store.contains(routes.backupKey()), example.keptAside) << example.what;
        if (example.keptAside) {
            EXPECT_EQ(store.object(routes.backupKey()), example.stored) << example.what;
        }
        EXPECT_EQ(reopened(), QList<Route>{mailToClaude}) << example.what;
    }
}

TEST_F(StoredRecordListTest, writesTheRecordsAsACompactJsonArray)
{
    routes.write({safariToChat, mailToClaude});
    const QJsonDocument written = QJsonDocument::fromJson(store.data(key).value_or(QByteArray()));
    ASSERT_TRUE(written.isArray());
    EXPECT_EQ(written.array().size(), 2);
    EXPECT_EQ(written.array().at(0).toObject(), safariToChat.toJson());
    EXPECT_EQ(reopened(), (QList<Route>{safariToChat, mailToClaude}));
}

} // namespace
} // namespace quorvel::test
