#include "services/updates/update_feed.h"

#include "services/updates/update_signature.h"
#include "update_test_kit.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

const QString hash64 = QStringLiteral("ab").repeated(32);
const QString signature64 = QString::fromLatin1(QByteArray(64, 'x').toBase64());

QJsonObject goodItem()
{
    return QJsonObject{
        {QStringLiteral("build"), 142},
        {QStringLiteral("version"), QStringLiteral("1.4")},
        {QStringLiteral("url"), QStringLiteral("https://updates.quorvel.example/q-142.tar.gz")},
        {QStringLiteral("length"), 48211234},
        {QStringLiteral("sha256"), hash64},
        {QStringLiteral("notes"), QStringLiteral("https://quorvel.example/whats-new.html")},
        {QStringLiteral("signature"), signature64},
    };
}

QByteArray feedOf(const QJsonArray& items)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("format"), 1}, {QStringLiteral("items"), items}}).toJson();
}

updateFeed::Parsed parsed(const QByteArray& bytes, updateFeed::Rules rules = {})
{
    const auto result = updateFeed::parse(bytes, rules);
    EXPECT_TRUE(std::holds_alternative<updateFeed::Parsed>(result));
    return std::holds_alternative<updateFeed::Parsed>(result) ? std::get<updateFeed::Parsed>(result)
                                                              : updateFeed::Parsed{};
}

TEST(UpdateFeed, readsAGoodItemAndBindsItInTheManifest)
{
    const auto feed = parsed(feedOf({goodItem()}));
    ASSERT_EQ(feed.items.size(), 1);
    const UpdateItem& item = feed.items.first();
    EXPECT_EQ(item.build, 142);
    EXPECT_EQ(item.version, QStringLiteral("1.4"));
    EXPECT_EQ(item.notes, QUrl(QStringLiteral("https://quorvel.example/whats-new.html")));
    EXPECT_EQ(updateFeed::manifest(item),
              QByteArray("quorvel-update\nbuild=142\nversion=1.4\nlength=48211234\nsha256=") + hash64.toLatin1() +
                  "\nurl=https://updates.quorvel.example/q-142.tar.gz\n");
}

// Each item is left out on its own; the rest of the feed still reads.
TEST(UpdateFeed, leavesOutItemsThatDoNotHold)
{
    const QList<std::pair<QString, QJsonValue>> damage = {
        {QStringLiteral("build"), QStringLiteral("142")},
        {QStringLiteral("build"), 142.5},
        {QStringLiteral("build"), -3},
        {QStringLiteral("build"), 1e300},
        {QStringLiteral("version"), QStringLiteral("1.4\nbuild=999")},
        {QStringLiteral("version"), QString()},
        {QStringLiteral("url"), QStringLiteral("http://updates.quorvel.example/q.tar.gz")},
        {QStringLiteral("url"), QStringLiteral("ftp://updates.quorvel.example/q.tar.gz")},
        {QStringLiteral("url"), QStringLiteral("https://user:secret@updates.quorvel.example/q.tar.gz")},
        {QStringLiteral("url"), QStringLiteral("https://updates.quorvel.example/a b.tar.gz")},
        {QStringLiteral("length"), 0},
        {QStringLiteral("length"), double(updateFeed::maximumArchiveBytes) + 1},
        {QStringLiteral("sha256"), QStringLiteral("AB").repeated(32)},
        {QStringLiteral("sha256"), QStringLiteral("ab")},
        {QStringLiteral("signature"), QStringLiteral("not base64!")},
        {QStringLiteral("signature"), QString::fromLatin1(QByteArray(63, 'x').toBase64())},
        {QStringLiteral("notes"), QStringLiteral("javascript:alert(1)")},
        {QStringLiteral("notes"), 5},
    };
    for (const auto& [field, value] : damage) {
        QJsonObject bad = goodItem();
        bad.insert(field, value);
        QJsonObject other = goodItem();
        other.insert(QStringLiteral("build"), 143);
        const auto feed = parsed(feedOf({bad, other}));
        EXPECT_EQ(feed.invalidItems, 1) << field.toStdString() << " = "
                                        << QJsonDocument(QJsonObject{{field, value}}).toJson().toStdString();
        ASSERT_EQ(feed.items.size(), 1);
        EXPECT_EQ(feed.items.first().build, 143);
    }

    QJsonObject missing = goodItem();
    missing.remove(QStringLiteral("sha256"));
    EXPECT_EQ(parsed(feedOf({missing})).invalidItems, 1);
    EXPECT_EQ(parsed(feedOf({goodItem(), goodItem()})).invalidItems, 1) << "a repeated build counts once";
}

TEST(UpdateFeed, refusesWhatIsNoFeed)
{
    const QList<QByteArray> notFeeds = {
        "",
        "not json",
        "[1,2]",
        R"({"format":2,"items":[]})",
        R"({"items":[]})",
        R"({"format":1,"items":{}})",
        R"({"format":1,"items":[]})" + QByteArray(updateFeed::maximumFeedBytes, ' '),
    };
    for (const QByteArray& bytes : notFeeds) {
        const auto result = updateFeed::parse(bytes, {});
        ASSERT_TRUE(std::holds_alternative<UpdateError>(result)) << bytes.left(40).toStdString();
        EXPECT_EQ(std::get<UpdateError>(result).code, UpdateError::Code::feedInvalid);
    }
}

TEST(UpdateFeed, plainHttpOnlyToThisComputerUnderTheTestRule)
{
    const updateFeed::Rules product;
    const updateFeed::Rules tests{true};
    EXPECT_FALSE(updateFeed::isAllowedAddress(QUrl(QStringLiteral("http://127.0.0.1:8080/feed")), product));
    EXPECT_TRUE(updateFeed::isAllowedAddress(QUrl(QStringLiteral("http://127.0.0.1:8080/feed")), tests));
    EXPECT_TRUE(updateFeed::isAllowedAddress(QUrl(QStringLiteral("http://localhost/feed")), tests));
    EXPECT_FALSE(updateFeed::isAllowedAddress(QUrl(QStringLiteral("http://updates.quorvel.example/feed")), tests));
    EXPECT_TRUE(updateFeed::isAllowedAddress(QUrl(QStringLiteral("https://updates.quorvel.example/feed")), product));
}

TEST(UpdateFeed, offersOnlyTheHighestNewerBuild)
{
    auto build = [](qint64 number) {
        UpdateItem item;
        item.build = number;
        return item;
    };
    const QList<UpdateItem> items = {build(140), build(145), build(142)};
    EXPECT_EQ(updateFeed::newest(items, 141)->build, 145);
    EXPECT_FALSE(updateFeed::newest(items, 145)) << "an equal build is never offered";
    EXPECT_FALSE(updateFeed::newest(items, 200)) << "nor an older one";
}

TEST(UpdateSignature, holdsOnlyForTheSignedManifestUnderAKnownKey)
{
    TestSigningKey key;
    TestSigningKey retired;
    TestSigningKey stranger;
    const UpdateItem item = signedItem(key, 150, QStringLiteral("1.5"),
                                       QUrl(QStringLiteral("https://updates.quorvel.example/q-150.tar.gz")), "archive");
    const QList<QByteArray> keys = {retired.publicKey(), key.publicKey()};
    EXPECT_TRUE(verifyUpdateSignature(keys, updateFeed::manifest(item), item.signature));

    UpdateItem relabelled = item;
    relabelled.build = 999;
    EXPECT_FALSE(verifyUpdateSignature(keys, updateFeed::manifest(relabelled), item.signature));
    UpdateItem moved = item;
    moved.url = QUrl(QStringLiteral("https://elsewhere.example/q-150.tar.gz"));
    EXPECT_FALSE(verifyUpdateSignature(keys, updateFeed::manifest(moved), item.signature));
    EXPECT_FALSE(verifyUpdateSignature({stranger.publicKey()}, updateFeed::manifest(item), item.signature));

    const QString setting = QString::fromLatin1(retired.publicKey().toBase64()) + QStringLiteral(", ") +
        QString::fromLatin1(key.publicKey().toBase64()) + QStringLiteral(";short");
    EXPECT_EQ(parseUpdatePublicKeys(setting), keys);
}

} // namespace
} // namespace quorvel::test
