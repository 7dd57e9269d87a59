#include "model/history/handoffs_folder.h"
#include "platform/log.h"
#include "support/file_mode.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvel {
namespace {

using test::posixMode;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets an item's modification time, folders and all.
void setModified(const QString& path, const QDateTime& date)
{
    const timespec time{date.toSecsSinceEpoch(), 0};
    const timespec times[2] = {time, time};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path.toStdString();
}

class HandoffsFolderTest : public testing::Test {
protected:
    void SetUp() override { HandoffsFolder::removeAll(); }
    void TearDown() override { HandoffsFolder::removeAll(); }

    static QString folder() { return HandoffsFolder::url().toLocalFile(); }
    static QString inFolder(const QString& name) { return QDir(folder()).filePath(name); }
    static QStringList everythingInFolder()
    {
        return QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                        QDir::Name);
    }
    static QString savedName(const QByteArray& data, const QString& baseName,
                             const QString& extension = QStringLiteral("png"))
    {
        const auto saved = HandoffsFolder::save(data, baseName, extension);
        return saved ? QFileInfo(saved->toLocalFile()).fileName() : QStringLiteral("<none>");
    }
};

TEST_F(HandoffsFolderTest, underTheTestRunnerIsOnePrivateFolderOfThisProcessInTheTemporaryFolder)
{
    const QString path = folder();
    EXPECT_EQ(HandoffsFolder::url().toLocalFile(), path);
    const QRegularExpression expected(
        QStringLiteral("^%1/quorvel-tests-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}/Handoffs$")
            .arg(QRegularExpression::escape(QDir::tempPath())));
    EXPECT_TRUE(expected.match(path).hasMatch()) << path.toStdString();
    EXPECT_EQ(posixMode(path), 0700);

    ASSERT_TRUE(QDir(path).removeRecursively());
    EXPECT_EQ(HandoffsFolder::url().toLocalFile(), path);
    EXPECT_EQ(posixMode(path), 0700) << "made again on the next use";
}

TEST_F(HandoffsFolderTest, savesPrivateFilesReusesIdenticalBytesAndNumbersClashingNames)
{
    EXPECT_EQ(savedName("first", QStringLiteral("shot")), QStringLiteral("shot.png"));
    EXPECT_EQ(posixMode(inFolder(QStringLiteral("shot.png"))), 0600);
    EXPECT_EQ(savedName("first", QStringLiteral("shot")), QStringLiteral("shot.png"));
    EXPECT_EQ(savedName("second", QStringLiteral("shot")), QStringLiteral("shot 2.png"));
    EXPECT_EQ(savedName("third", QStringLiteral("shot")), QStringLiteral("shot 3.png"));
    EXPECT_EQ(savedName("second", QStringLiteral("shot")), QStringLiteral("shot 2.png"));
    EXPECT_EQ(savedName("first", QStringLiteral("shot"), QStringLiteral("txt")), QStringLiteral("shot.txt"));
    EXPECT_EQ(savedName("plain", QStringLiteral("notes"), QString()), QStringLiteral("notes"));
    EXPECT_EQ(savedName("a", QStringLiteral("100%1")), QStringLiteral("100%1.png"));
    EXPECT_EQ(savedName("b", QStringLiteral("100%1")), QStringLiteral("100%1 2.png")) << "the name is never a format";

    EXPECT_EQ(everythingInFolder(),
              (QStringList{QStringLiteral("100%1 2.png"), QStringLiteral("100%1.png"), QStringLiteral("notes"),
                           QStringLiteral("shot 2.png"), QStringLiteral("shot 3.png"), QStringLiteral("shot.png"),
                           QStringLiteral("shot.txt")}));
    EXPECT_EQ(contents(inFolder(QStringLiteral("shot 2.png"))), QByteArray("second"));
    for (const QString& name : everythingInFolder())
        EXPECT_EQ(posixMode(inFolder(name)), 0600) << name.toStdString();
}

TEST_F(HandoffsFolderTest, neverReplacesWhatAlreadyHasTheName)
{
    QTemporaryDir elsewhere;
    const QString outsideTarget = elsewhere.filePath(QStringLiteral("written-through-a-link.png"));
    const struct {
        const char* occupant;
        std::function<void(const QString&)> make;
        std::function<bool(const QString&)> untouched;
    } cases[] = {
        {"a folder", [](const QString& path) { QDir().mkdir(path); },
         [](const QString& path) { return QFileInfo(path).isDir(); }},
        {"a file that cannot be read",
         [](const QString& path) {
             writeFile(path, "another capture");
             QFile::setPermissions(path, QFileDevice::Permissions());
         },
         [](const QString& path) {
             QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
             return contents(path) == "another capture";
         }},
        {"a link to nothing outside the folder", [&](const QString& path) { QFile::link(outsideTarget, path); },
         [&](const QString& path) { return QFileInfo(path).isSymLink() && !QFileInfo::exists(outsideTarget); }},
    };
    for (const auto& example : cases) {
        HandoffsFolder::removeAll();
        const QString taken = inFolder(QStringLiteral("shot.png"));
        example.make(taken);
        EXPECT_EQ(savedName("new picture", QStringLiteral("shot")), QStringLiteral("shot 2.png")) << example.occupant;
        EXPECT_TRUE(example.untouched(taken)) << example.occupant;
        EXPECT_EQ(contents(inFolder(QStringLiteral("shot 2.png"))), QByteArray("new picture")) << example.occupant;
    }
}

TEST_F(HandoffsFolderTest, aWriteThatFailsIsLoggedAndGivesNothing)
{
    // A file where the folder should be: neither the folder nor anything in it can be made.
    const QString path = folder();
    ASSERT_TRUE(QDir(path).removeRecursively());
    writeFile(path, "in the way");
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const auto saved = HandoffsFolder::save("picture", QStringLiteral("shot"), QStringLiteral("png"));
    const auto logged = LogStore::process().entries(before, QStringLiteral("app.quorvel.handoff"));
    QFile::remove(path);

    EXPECT_EQ(saved, std::nullopt);
    ASSERT_FALSE(logged.isEmpty());
    EXPECT_FALSE(logged.constLast().text.contains(QStringLiteral("shot"))) << "a name can come from what was captured";
}

// A process killed inside a write (here by the file-size limit's signal, at a set byte)
// leaves no cut-short file under the name; what it left goes at the next prune, while a
// file being written by this process stays.
TEST_F(HandoffsFolderTest, aWriterKilledInsideAWriteLeavesNothingUnderTheNameAndThePruneClearsItsLeftover)
{
    const QByteArray picture(64 * 1024, 'p');
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        rlimit cut{rlim_t(picture.size() / 2), rlim_t(picture.size() / 2)};
        ::signal(SIGXFSZ, SIG_DFL);
        ::setrlimit(RLIMIT_FSIZE, &cut);
        HandoffsFolder::save(picture, QStringLiteral("shot"), QStringLiteral("png"));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the writer was killed in the write";
    EXPECT_FALSE(QFileInfo::exists(inFolder(QStringLiteral("shot.png"))));

    const QString ownWrite = inFolder(QStringLiteral(".partial-%1-writing").arg(QCoreApplication::applicationPid()));
    writeFile(ownWrite, "half");
    HandoffsFolder::prune(QDateTime::currentDateTimeUtc(), std::nullopt, 7 * 24 * 3600.0);
    EXPECT_EQ(everythingInFolder(), QStringList{QFileInfo(ownWrite).fileName()});

    EXPECT_EQ(savedName(picture, QStringLiteral("shot")), QStringLiteral("shot.png"));
    EXPECT_EQ(contents(inFolder(QStringLiteral("shot.png"))), picture);
}

// A name longer than a file name may be (a page's title) is shortened by whole characters;
// its number and extension stay.
TEST_F(HandoffsFolderTest, aNameTooLongForAFileIsShortenedKeepingItsNumberAndExtension)
{
    QString title;
    for (int i = 0; i < 60; ++i)
        title += QStringLiteral("Zażółć 😀 ");
    ASSERT_GT(title.toUtf8().size(), 255);
    const auto first = HandoffsFolder::save("one", title, QStringLiteral("png"));
    const auto second = HandoffsFolder::save("two", title, QStringLiteral("png"));
    ASSERT_TRUE(first && second) << "both are saved";
    for (const auto& [saved, ending] :
         {std::pair{*first, QStringLiteral(".png")}, {*second, QStringLiteral(" 2.png")}}) {
        const QString name = QFileInfo(saved.toLocalFile()).fileName();
        EXPECT_LE(name.toUtf8().size(), 255);
        EXPECT_TRUE(name.endsWith(ending)) << name.toStdString();
        EXPECT_TRUE(title.startsWith(name.chopped(ending.size()))) << "cut at the end, by whole characters";
        EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name);
    }
    EXPECT_EQ(contents(second->toLocalFile()), "two");
}

TEST_F(HandoffsFolderTest, namesFromOutsideStayInsideTheFolderAndVisible)
{
    const struct {
        const char* baseName;
        const char* fileName;
    } cases[] = {
        {"", "Quorvel.png"},
        {".hidden", "_hidden.png"},
        {"...", "___.png"},
        {"a/b", "a_b.png"},
        {"../../escape", "___.._escape.png"},
        {"/etc/passwd", "_etc_passwd.png"},
        {"keeps.inner.dots", "keeps.inner.dots.png"},
    };
    for (const auto& example : cases) {
        const auto saved =
            HandoffsFolder::save(example.baseName, QString::fromUtf8(example.baseName), QStringLiteral("png"));
        ASSERT_TRUE(saved) << example.baseName;
        EXPECT_EQ(saved->toLocalFile(), inFolder(QString::fromUtf8(example.fileName))) << example.baseName;

        const QUrl renamed = HandoffsFolder::rename(*saved, QString::fromUtf8(example.baseName));
        EXPECT_EQ(QFileInfo(renamed.toLocalFile()).path(), folder()) << example.baseName;
        EXPECT_FALSE(QFileInfo(renamed.toLocalFile()).fileName().startsWith(QLatin1Char('.'))) << example.baseName;
    }
}

TEST_F(HandoffsFolderTest, renamesFilesOfTheFolderOnlyKeepingTheirExtension)
{
    const QUrl clip = *HandoffsFolder::save("movie", QStringLiteral("clip"), QStringLiteral("mp4"));
    const QUrl renamedToItself = HandoffsFolder::rename(clip, QStringLiteral("clip"));
    EXPECT_EQ(QFileInfo(renamedToItself.toLocalFile()).fileName(), QStringLiteral("clip 2.mp4"));

    HandoffsFolder::save("other", QStringLiteral("Recording"), QStringLiteral("mp4"));
    const QUrl final = HandoffsFolder::rename(renamedToItself, QStringLiteral("Recording"));
    EXPECT_EQ(QFileInfo(final.toLocalFile()).fileName(), QStringLiteral("Recording 2.mp4"));
    EXPECT_EQ(contents(final.toLocalFile()), QByteArray("movie"));
    EXPECT_FALSE(QFileInfo::exists(renamedToItself.toLocalFile()));

    QTemporaryDir elsewhere;
    QDir(folder()).mkdir(QStringLiteral("sub"));
    for (const QString& path :
         {elsewhere.filePath(QStringLiteral("user.mp4")), inFolder(QStringLiteral("sub/deep.mp4"))}) {
        writeFile(path, "kept");
        EXPECT_EQ(HandoffsFolder::rename(QUrl::fromLocalFile(path), QStringLiteral("moved")),
                  QUrl::fromLocalFile(path));
        EXPECT_EQ(contents(path), QByteArray("kept")) << path.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(inFolder(QStringLiteral("moved.mp4"))));
}

TEST_F(HandoffsFolderTest, containsOnlyItemsDirectlyInsideTheFolder)
{
    const QString base = folder();
    const struct {
        QString path;
        bool inside;
    } cases[] = {
        {base + QStringLiteral("/shot.png"), true},
        {base + QStringLiteral("/sub/../shot.png"), true},
        {base + QStringLiteral("/../Handoffs/shot.png"), true},
        {base + QStringLiteral("/./shot.png"), true},
        {base + QStringLiteral("/sub/shot.png"), false},
        {base, false},
        {base + QStringLiteral("/"), false},
        {base + QStringLiteral("/."), false},
        {base + QStringLiteral("/shot.png/.."), false},
        {base + QStringLiteral("/../shot.png"), false},
        {QStringLiteral("shot.png"), false},
    };
    for (const auto& example : cases)
        EXPECT_EQ(HandoffsFolder::contains(example.path), example.inside) << example.path.toStdString();
}

TEST_F(HandoffsFolderTest, removesOnlyWhatLiesDirectlyInside)
{
    QDir(folder()).mkdir(QStringLiteral("sub"));
    writeFile(inFolder(QStringLiteral("shot.png")), "x");
    writeFile(inFolder(QStringLiteral("sub/deep.png")), "x");
    writeFile(inFolder(QStringLiteral("../beside.png")), "x");

    for (const QString& name : {QStringLiteral("sub/deep.png"), QStringLiteral("../beside.png"), QStringLiteral(".")})
        HandoffsFolder::removeFile(inFolder(name));
    HandoffsFolder::removeFile(folder());
    EXPECT_TRUE(QFileInfo::exists(inFolder(QStringLiteral("sub/deep.png"))));
    EXPECT_TRUE(QFileInfo::exists(inFolder(QStringLiteral("../beside.png"))));
    EXPECT_TRUE(QFileInfo::exists(inFolder(QStringLiteral("shot.png"))));

    HandoffsFolder::removeFile(inFolder(QStringLiteral("sub/../shot.png")));
    EXPECT_FALSE(QFileInfo::exists(inFolder(QStringLiteral("shot.png"))));
    QFile::remove(inFolder(QStringLiteral("../beside.png")));
}

TEST_F(HandoffsFolderTest, removeAllEmptiesTheFolderHiddenItemsAndSubfoldersIncluded)
{
    QDir(folder()).mkpath(QStringLiteral("sub/deeper"));
    writeFile(inFolder(QStringLiteral("sub/deeper/file")), "x");
    writeFile(inFolder(QStringLiteral(".hidden")), "x");
    writeFile(inFolder(QStringLiteral("shot.png")), "x");
    QFile::link(QStringLiteral("/nowhere"), inFolder(QStringLiteral("dangling")));

    HandoffsFolder::removeAll();
    EXPECT_EQ(everythingInFolder(), QStringList());
    EXPECT_TRUE(QFileInfo(folder()).isDir());
}

TEST_F(HandoffsFolderTest, pruneDeletesVisibleItemsOlderThanTheAge)
{
    const QDateTime now(QDate(2026, 5, 4), QTime(13, 0, 0), Qt::UTC);
    const double hour = 3600;
    QTemporaryDir given;
    const QDir dir(given.path());
    const struct {
        const char* name;
        qint64 ageSeconds; // -1: no date can be read
        bool isFolder;
        bool kept;
    } cases[] = {
        {"old.png", 3601, false, false},   {"exactly-an-hour.png", 3600, false, true},
        {"fresh.png", 10, false, true},    {".hidden-old", 999999, false, true},
        {"old-folder", 7200, true, false}, {"no-date", -1, false, true},
    };
    for (const auto& item : cases) {
        const QString path = dir.filePath(QString::fromUtf8(item.name));
        if (item.ageSeconds < 0) {
            QFile::link(QStringLiteral("/nowhere"), path);
            continue;
        }
        if (item.isFolder) {
            dir.mkpath(QString::fromUtf8(item.name) + QStringLiteral("/inside"));
            writeFile(path + QStringLiteral("/inside/recent.png"), "x");
        } else {
            writeFile(path, "x");
        }
        setModified(path, now.addSecs(-item.ageSeconds));
    }
    writeFile(inFolder(QStringLiteral("old.png")), "x");
    setModified(inFolder(QStringLiteral("old.png")), now.addSecs(-99999));

    HandoffsFolder::prune(now, QUrl::fromLocalFile(given.path()), hour);
    for (const auto& item : cases) {
        const QFileInfo info(dir.filePath(QString::fromUtf8(item.name)));
        EXPECT_EQ(info.exists() || info.isSymLink(), item.kept) << item.name;
    }
    EXPECT_TRUE(QFileInfo::exists(inFolder(QStringLiteral("old.png")))) << "another folder was given";

    HandoffsFolder::prune(now, std::nullopt, hour);
    EXPECT_FALSE(QFileInfo::exists(inFolder(QStringLiteral("old.png"))));
}

} // namespace
} // namespace quorvel
