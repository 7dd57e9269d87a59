#include "platform/defaults.h"
#include "platform/log.h"
#include "platform/test_run.h"
#include "support/file_mode.h"
#include "support/pipe_in_place.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointF>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

    const QStringList aside =
        QDir(QFileInfo(path()).absolutePath()).entryList({QStringLiteral("app.json.damaged-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QFileInfo(path()).absolutePath() + QLatin1Char('/') + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("{\"half\": {\"int\": \"4"));
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeRaw(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList copiesAside(const QString& path)
{
    return QDir(QFileInfo(path).absolutePath())
        .entryList({QFileInfo(path).fileName() + QStringLiteral(".damaged-*")}, QDir::Files);
}

bool loggedUnder(const QString& category, const QDateTime& since)
{
    return !LogStore::process().entries(since, category).isEmpty();
}

TEST_F(DefaultsTest, oneValueThatDoesNotDecodeLeavesEveryOtherAndIsKept)
{
    const struct {
        const char* what;
        const char* damaged; // the stored form of "odd"
        QVariant reads; // what "odd" reads as; invalid when it does not read at all
    } cases[] = {
        {"an integer that is no number", R"({"int":"4x"})", QVariant()},
        {"an unknown tag", R"({"decimal":"4.5"})", QVariant()},
        {"a bad date", R"({"date":"yesterday"})", QVariant()},
        {"two tags", R"({"int":"1","bool":true})", QVariant()},
        {"one untagged element in a list", R"({"list":[{"text":"a"},"b",{"text":"c"}]})",
         QVariantList{QStringLiteral("a"), QStringLiteral("c")}},
        {"one bad member of a dictionary", R"({"dict":{"on":{"bool":true},"off":{"bool":"no"}}})",
         QVariantMap{{QStringLiteral("on"), true}}},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.what);
        QDir(QFileInfo(path()).absolutePath()).removeRecursively();
        const QByteArray original =
            QByteArray(R"({"count":{"int":"3"},"odd":)") + example.damaged + R"(,"name":{"text":"Ada"}})";
        writeRaw(path(), original);
        const QDateTime before = QDateTime::currentDateTimeUtc();

        Defaults defaults(path());
        EXPECT_EQ(defaults.integer(QStringLiteral("count")), 3);
        EXPECT_EQ(defaults.text(QStringLiteral("name")), QStringLiteral("Ada"));
        EXPECT_EQ(defaults.object(QStringLiteral("odd")), example.reads);
        EXPECT_TRUE(loggedUnder(QStringLiteral("app.quorvel.storage"), before));
        EXPECT_TRUE(copiesAside(path()).isEmpty()) << "reading alone changes nothing";
        EXPECT_EQ(contentsOf(path()), original);

        ASSERT_TRUE(defaults.set(QStringLiteral("fresh"), true));
        const QStringList aside = copiesAside(path());
        ASSERT_EQ(aside.size(), 1) << "set aside before the first overwrite";
        EXPECT_EQ(contentsOf(QFileInfo(path()).absolutePath() + QLatin1Char('/') + aside.first()), original);
        EXPECT_EQ(test::posixMode(QFileInfo(path()).absolutePath() + QLatin1Char('/') + aside.first()), 0600);
        defaults.set(QStringLiteral("fresh"), false);
        EXPECT_EQ(copiesAside(path()).size(), 1) << "only once";

        Defaults reopened(path());
        EXPECT_EQ(reopened.integer(QStringLiteral("count")), 3);
        EXPECT_EQ(reopened.text(QStringLiteral("name")), QStringLiteral("Ada"));
        EXPECT_EQ(reopened.boolean(QStringLiteral("fresh")), false);
        EXPECT_EQ(reopened.object(QStringLiteral("odd")), example.reads);
        if (!example.reads.isValid()) {
            EXPECT_EQ(QJsonDocument::fromJson(contentsOf(path())).object().value(QStringLiteral("odd")),
                      QJsonDocument::fromJson(example.damaged).object())
                << "a value that did not read is written back as it was";
            reopened.set(QStringLiteral("odd"), 1);
            EXPECT_EQ(Defaults(path()).integer(QStringLiteral("odd")), 1) << "until it is given a new one";
        }
    }
}

TEST_F(DefaultsTest, aFileThatCouldNotBeReadIsNeverReplacedUntilItIs)
{
    Defaults(path()).set(QStringLiteral("kept"), QStringLiteral("yes"));
    Defaults(path()).set(QStringLiteral("changed"), 1);
    const QByteArray original = contentsOf(path());

    int failuresLeft = 4; // more than the opening's own retries
    const auto flakyReader = [&failuresLeft](const QString& file) {
        if (failuresLeft > 0) {
            --failuresLeft;
            return Defaults::FileRead{Defaults::FileRead::Status::failed, {}};
        }
        return Defaults::readFile(file);
    };
    Defaults defaults(path(), flakyReader);
    int reported = 0;
    defaults.setOnWriteFailure([&reported] { ++reported; });
    EXPECT_TRUE(defaults.keys().isEmpty());

    const QDateTime before = QDateTime::currentDateTimeUtc();
    EXPECT_FALSE(defaults.set(QStringLiteral("changed"), 2)) << "the next read fails too";
    EXPECT_EQ(reported, 1);
    EXPECT_TRUE(loggedUnder(QStringLiteral("app.quorvel.storage"), before));
    EXPECT_EQ(contentsOf(path()), original) << "not replaced while unread";
    EXPECT_EQ(defaults.integer(QStringLiteral("changed")), 2) << "the change holds for this run";

    defaults.set(QStringLiteral("added"), true); // the file reads now
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(defaults.text(QStringLiteral("kept")), QStringLiteral("yes"));
    Defaults reopened(path());
    EXPECT_EQ(reopened.text(QStringLiteral("kept")), QStringLiteral("yes"));
    EXPECT_EQ(reopened.integer(QStringLiteral("changed")), 2) << "changes made meanwhile win";
    EXPECT_EQ(reopened.boolean(QStringLiteral("added")), true);
}

TEST_F(DefaultsTest, aRemovalOrClearWhileTheFileCouldNotBeReadHoldsOnceItIs)
{
    Defaults seeded(path());
    seeded.set(QStringLiteral("a"), 1);
    seeded.set(QStringLiteral("b"), 2);
    for (const bool clearAll : {false, true}) {
        SCOPED_TRACE(clearAll);
        int failuresLeft = 3;
        Defaults defaults(path(), [&failuresLeft](const QString& file) {
            return failuresLeft-- > 0 ? Defaults::FileRead{Defaults::FileRead::Status::failed, {}}
                                      : Defaults::readFile(file);
        });
        if (clearAll)
            defaults.clear();
        else
            defaults.remove(QStringLiteral("a"));
        Defaults reopened(path());
        EXPECT_FALSE(reopened.contains(QStringLiteral("a")));
        EXPECT_EQ(reopened.contains(QStringLiteral("b")), !clearAll);
    }
}

TEST_F(DefaultsTest, onlyAnAbsentFileStartsEmpty)
{
    int reads = 0;
    Defaults defaults(path(), [&reads](const QString& file) {
        ++reads;
        return Defaults::readFile(file);
    });
    EXPECT_EQ(reads, 1) << "an absent file is not retried";
    EXPECT_TRUE(defaults.set(QStringLiteral("first"), 1));
    EXPECT_EQ(Defaults(path()).integer(QStringLiteral("first")), 1);
}

TEST_F(DefaultsTest, aFailedWriteIsLoggedAndReported)
{
    Defaults defaults(path());
    ASSERT_TRUE(defaults.set(QStringLiteral("before"), 1));
    int reported = 0;
    defaults.setOnWriteFailure([&reported] { ++reported; });
    // A folder where the file's temporary copy would go makes every atomic write fail.
    QFile::remove(path());
    ASSERT_TRUE(QDir().mkpath(path()));
    const QDateTime before = QDateTime::currentDateTimeUtc();
    EXPECT_FALSE(defaults.set(QStringLiteral("after"), 2));
    EXPECT_EQ(reported, 1);
    EXPECT_TRUE(loggedUnder(QStringLiteral("app.quorvel.storage"), before));
}

// A Unix socket left at `path`, as a program that listened there and ended leaves it.
bool bindSocketAt(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = socket >= 0 && ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (socket >= 0)
        ::close(socket);
    return bound;
}

// Something other than a file where the settings belong is never waited on: it is set
// aside, the settings start empty and are written in its place.
TEST_F(DefaultsTest, aPipeSocketOrFolderAtThePathIsSetAsideAndTheSettingsStartEmpty)
{
    enum class Kind { pipe, socket, folder };
    for (const Kind kind : {Kind::pipe, Kind::socket, Kind::folder}) {
        const QString name = kind == Kind::pipe ? QStringLiteral("pipe")
            : kind == Kind::socket              ? QStringLiteral("socket")
                                                : QStringLiteral("folder");
        SCOPED_TRACE(name.toStdString());
        const QString settings = folder.filePath(name + QStringLiteral("/app.json"));
        ASSERT_TRUE(QDir().mkpath(kind == Kind::folder ? settings : QFileInfo(settings).absolutePath()));
        std::optional<test::PipeInPlace> inPlace;
        if (kind == Kind::pipe) {
            ASSERT_TRUE(inPlace.emplace(settings).wasMade());
        }
        if (kind == Kind::socket) {
            ASSERT_TRUE(bindSocketAt(settings));
        }
        const QDateTime before = QDateTime::currentDateTimeUtc();

        Defaults defaults(settings);
        if (inPlace) {
            EXPECT_FALSE(inPlace->releasedAReader()) << "the pipe was waited on";
        }
        EXPECT_TRUE(defaults.keys().isEmpty());
        EXPECT_TRUE(loggedUnder(QStringLiteral("app.quorvel.storage"), before));
        EXPECT_TRUE(defaults.set(QStringLiteral("fresh"), 1));
        EXPECT_EQ(Defaults(settings).integer(QStringLiteral("fresh")), 1);
        const QStringList aside =
            QDir(QFileInfo(settings).absolutePath())
                .entryList({QStringLiteral("app.json.damaged-*")}, QDir::AllEntries | QDir::System);
        EXPECT_EQ(aside.size(), 1) << "what had the name is kept aside";
    }
}

// A process that dies inside a write leaves the complete temporary beside the file; the
// next start removes it and nothing else.
TEST_F(DefaultsTest, temporariesOfAWriteCutShortGoAtTheNextStart)
{
    Defaults(path()).set(QStringLiteral("kept"), 1);
    const QDir settingsFolder = QFileInfo(path()).absoluteDir();
    const QStringList names{QStringLiteral("app.json.aB3dE9"), QStringLiteral("app.json.backup1"),
                            QStringLiteral("app.json.damaged-20260101-000000-000"),
                            QStringLiteral("other.json.aB3dE9")};
    for (const QString& name : names)
        writeRaw(settingsFolder.filePath(name), "{}");

    EXPECT_EQ(Defaults(path()).integer(QStringLiteral("kept")), 1);
    EXPECT_FALSE(settingsFolder.exists(names[0]));
    for (const QString& name : names.mid(1))
        EXPECT_TRUE(settingsFolder.exists(name)) << qPrintable(name);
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
