#include "platform/defaults.h"
#include "platform/test_run.h"
#include "support/file_mode.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointF>
#include <QTemporaryDir>

namespace quorvel {
namespace {

class DefaultsTest : public testing::Test {
protected:
    QTemporaryDir folder;
    QString path() const { return folder.filePath(QStringLiteral("prefs/app.json")); }
};

TEST_F(DefaultsTest, everyTypeSurvivesAReopenWithItsType)
{
    const QDateTime date(QDate(2026, 5, 4), QTime(3, 2, 1, 500), Qt::UTC);
    const QVariantMap nested{{QStringLiteral("n"), 7}, {QStringLiteral("flag"), false}};
    {
        Defaults defaults(path());
        ASSERT_TRUE(defaults.set(QStringLiteral("bool"), true));
        ASSERT_TRUE(defaults.set(QStringLiteral("int"), qint64(1) << 60));
        ASSERT_TRUE(defaults.set(QStringLiteral("double"), 0.25));
        ASSERT_TRUE(defaults.set(QStringLiteral("text"), QStringLiteral("zażółć")));
        ASSERT_TRUE(defaults.set(QStringLiteral("data"), QByteArray("\x00\xff", 2)));
        ASSERT_TRUE(defaults.set(QStringLiteral("date"), date));
        ASSERT_TRUE(defaults.set(QStringLiteral("list"), QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        ASSERT_TRUE(defaults.set(QStringLiteral("dict"), nested));
    }
    const Defaults reopened(path());
    EXPECT_EQ(reopened.boolean(QStringLiteral("bool")), true);
    EXPECT_EQ(reopened.integer(QStringLiteral("int")), qint64(1) << 60);
    EXPECT_EQ(reopened.real(QStringLiteral("double")), 0.25);
    EXPECT_EQ(reopened.text(QStringLiteral("text")), QStringLiteral("zażółć"));
    EXPECT_EQ(reopened.data(QStringLiteral("data")), QByteArray("\x00\xff", 2));
    EXPECT_EQ(reopened.date(QStringLiteral("date")), date);
    EXPECT_EQ(reopened.list(QStringLiteral("list")), (QVariantList{QStringLiteral("a"), QStringLiteral("b")}));
    const auto dictionary = reopened.dictionary(QStringLiteral("dict"));
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(Defaults::typeOf(dictionary->value(QStringLiteral("n"))), Defaults::Type::integer);
    EXPECT_EQ(Defaults::typeOf(dictionary->value(QStringLiteral("flag"))), Defaults::Type::boolean);
}

TEST_F(DefaultsTest, aTypedReadOfAnotherStoredTypeGivesNothing)
{
    Defaults defaults(path());
    defaults.set(QStringLiteral("count"), 1);
    defaults.set(QStringLiteral("flag"), true);
    defaults.set(QStringLiteral("word"), QStringLiteral("true"));

    EXPECT_FALSE(defaults.boolean(QStringLiteral("count")));
    EXPECT_FALSE(defaults.integer(QStringLiteral("flag")));
    EXPECT_FALSE(defaults.boolean(QStringLiteral("word")));
    EXPECT_FALSE(defaults.real(QStringLiteral("count")));
    EXPECT_FALSE(defaults.text(QStringLiteral("missing")));
    EXPECT_EQ(defaults.typeOf(QStringLiteral("missing")), Defaults::Type::none);
}

TEST_F(DefaultsTest, removingAndUnstorableValues)
{
    Defaults defaults(path());
    defaults.set(QStringLiteral("gone"), 3);
    defaults.set(QStringLiteral("gone"), QVariant());
    EXPECT_FALSE(defaults.contains(QStringLiteral("gone")));
    EXPECT_FALSE(defaults.set(QStringLiteral("point"), QPointF(1, 2)));
    EXPECT_FALSE(defaults.contains(QStringLiteral("point")));
    defaults.set(QStringLiteral("kept"), 1);
    defaults.remove(QStringLiteral("kept"));
    EXPECT_TRUE(Defaults(path()).keys().isEmpty());
}

TEST_F(DefaultsTest, registeredValuesStandInUntilTheUserStoresOneAndAreNeverWritten)
{
    Defaults defaults(path());
    defaults.registerDefaults({{QStringLiteral("minutes"), 10}, {QStringLiteral("sounds"), true}});
    EXPECT_EQ(defaults.integer(QStringLiteral("minutes")), 10);
    EXPECT_TRUE(defaults.contains(QStringLiteral("sounds")));

    defaults.set(QStringLiteral("sounds"), false);
    EXPECT_EQ(defaults.boolean(QStringLiteral("sounds")), false);
    defaults.remove(QStringLiteral("sounds"));
    EXPECT_EQ(defaults.boolean(QStringLiteral("sounds")), true);

    defaults.set(QStringLiteral("other"), 1);
    const Defaults reopened(path());
    EXPECT_EQ(reopened.keys(), QStringList{QStringLiteral("other")});
    EXPECT_FALSE(reopened.contains(QStringLiteral("minutes")));
}

TEST_F(DefaultsTest, theFileIsPrivate)
{
    Defaults defaults(path());
    defaults.set(QStringLiteral("secret"), QStringLiteral("x"));
    EXPECT_EQ(test::posixMode(path()), 0600);
    EXPECT_EQ(test::posixMode(QFileInfo(path()).absolutePath()), 0700);
}

TEST_F(DefaultsTest, aDamagedFileIsSetAsideNotOverwritten)
{
    QDir().mkpath(QFileInfo(path()).absolutePath());
    QFile damaged(path());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{\"half\": {\"int\": \"4");
    damaged.close();

    Defaults defaults(path());
    EXPECT_TRUE(defaults.keys().isEmpty());
    defaults.set(QStringLiteral("fresh"), 1);

    const QStringList aside = QDir(QFileInfo(path()).absolutePath())
                                  .entryList({QStringLiteral("app.json.damaged-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QFileInfo(path()).absolutePath() + QLatin1Char('/') + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("{\"half\": {\"int\": \"4"));
}

TEST(ApplicationDefaultsTest, aTestRunGetsItsOwnEmptiedSuite)
{
    ASSERT_TRUE(isTestRun());
    Defaults::openApplicationDefaults()->set(QStringLiteral("left"), 1);
    const auto reopened = Defaults::openApplicationDefaults();
    EXPECT_TRUE(reopened->keys().isEmpty());
    EXPECT_TRUE(reopened->filePath().endsWith(QStringLiteral("/quorvel.tests.app.json")));
}

} // namespace
} // namespace quorvel
