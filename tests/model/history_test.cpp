#include "model/handoffs_folder.h"
#include "model/history.h"
#include "platform/sim/virtual_scheduler.h"
#include "platform/test_run.h"
#include "support/file_mode.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace quorvel::test {
namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray jsonOf(const QList<HistoryEntry>& entries)
{
    QJsonArray array;
    for (const HistoryEntry& entry : entries)
        array.append(entry.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QStringList outcomes(const QList<HistoryEntry>& entries)
{
    QStringList texts;
    for (const HistoryEntry& entry : entries)
        texts.append(entry.outcome);
    return texts;
}

class HistoryTest : public testing::Test {
protected:
    QTemporaryDir folder;
    const QString filePath = folder.filePath(QStringLiteral("Quorvel/history.json"));
    sim::VirtualScheduler time;
    bool recording = false;

    void SetUp() override { HandoffsFolder::removeAll(); }
    void TearDown() override { HandoffsFolder::removeAll(); }

    std::unique_ptr<History> open()
    {
        return std::make_unique<History>(filePath, time, History::Hooks{[this] { return recording; }});
    }

    // An entry made `age` before now; its outcome names it in the tests.
    HistoryEntry entry(const QString& outcome, std::chrono::milliseconds age = {}) const
    {
        HistoryEntry made;
        made.date = time.currentDateTime().addMSecs(-age.count());
        made.kind = QStringLiteral("Screenshot");
        made.detail = QStringLiteral("1280 × 720 px, 1 KB");
        made.outcome = outcome;
        return made;
    }

    void store(const QList<HistoryEntry>& entries) { writeFile(filePath, jsonOf(entries)); }

    QStringList filesBesideHistory() const
    {
        return QFileInfo(filePath).dir().entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    static QString handoffsFile(const QString& name)
    {
        return HandoffsFolder::save(name.toUtf8(), name, QStringLiteral("png"))->toLocalFile();
    }
};

using namespace std::chrono_literals;
constexpr auto sevenDays = std::chrono::seconds(History::keptSeconds);

TEST_F(HistoryTest, oneEntryThatDoesNotReadLeavesTheOthersAndTheFileIsKeptAsideBeforeItIsReplaced)
{
    const QByteArray stored = "[" + QJsonDocument(entry(QStringLiteral("Pasted")).toJson()).toJson(QJsonDocument::Compact)
                              + R"(,{"id":"6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B","kind":"Text"},)"
                              + QJsonDocument(entry(QStringLiteral("Copied"), 1h).toJson()).toJson(QJsonDocument::Compact)
                              + "]";
    writeFile(filePath, stored);

    const auto history = open();
    EXPECT_EQ(outcomes(history->entries()), (QStringList{QStringLiteral("Pasted"), QStringLiteral("Copied")}));
    EXPECT_EQ(contents(filePath), stored) << "loading alone replaces nothing";

    history->markLastUndone();
    ASSERT_EQ(filesBesideHistory().size(), 2);
    const QString aside = QFileInfo(filePath).dir().filePath(filesBesideHistory().constLast());
    EXPECT_TRUE(aside.startsWith(filePath + QStringLiteral(".damaged-"))) << aside.toStdString();
    EXPECT_EQ(contents(aside), stored) << "what could not be read is kept whole";
    EXPECT_EQ(outcomes(open()->entries()), (QStringList{QStringLiteral("Undone"), QStringLiteral("Copied")}));

    history->remove(history->entries().constLast());
    EXPECT_EQ(filesBesideHistory().size(), 2) << "the damaged file is kept aside once, the next saves replace the file";
}

TEST_F(HistoryTest, whatIsKeptAsideDependsOnWhatTheFileHeld)
{
    const struct {
        const char* what;
        std::optional<QByteArray> stored; // none: no file
        int entriesRead;
        bool keptAside;
    } cases[] = {
        {"no file", std::nullopt, 0, false},
        {"a whole history", jsonOf({entry(QStringLiteral("Pasted"))}), 1, false},
        {"an empty list", QByteArray("[]"), 0, false},
        {"an empty file", QByteArray(), 0, true},
        {"half a file", jsonOf({entry(QStringLiteral("Pasted"))}).chopped(9), 0, true},
        {"an object, not a list", QByteArray(R"({"entries":[]})"), 0, true},
        {"a list of texts", QByteArray(R"(["Pasted"])"), 0, true},
    };
    for (const auto& example : cases) {
        QDir(QFileInfo(filePath).path()).removeRecursively();
        if (example.stored)
            writeFile(filePath, *example.stored);
        const auto history = open();
        EXPECT_EQ(history->entries().size(), example.entriesRead) << example.what;
        history->markLastUndone();
        history->save();
        EXPECT_EQ(filesBesideHistory().size(), example.keptAside ? 2 : 1) << example.what;
        EXPECT_EQ(open()->entries().size(), example.entriesRead) << example.what;
    }
}

TEST_F(HistoryTest, aWriteThatStopsHalfWayNeverReplacesTheFile)
{
    QList<HistoryEntry> entries;
    for (int i = 0; i < 40; ++i)
        entries.append(entry(QStringLiteral("Pasted %1").arg(i), std::chrono::minutes(i)));
    store(entries);
    const QByteArray good = contents(filePath);
    const auto history = open();

    // The file system lets no file grow beyond half of the history: the new file breaks
    // off part-way.
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = rlim_t(good.size() / 2);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    history->remove(history->entries().constLast());
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousSignal);

    EXPECT_EQ(contents(filePath), good);
    EXPECT_EQ(filesBesideHistory(), QStringList{QStringLiteral("history.json")}) << "no partial file stays behind";
    EXPECT_EQ(history->entries().size(), 39) << "the list keeps the change";

    history->save();
    EXPECT_EQ(open()->entries(), history->entries());
}

TEST_F(HistoryTest, theFileIsOneCompactPrivateListNewestFirst)
{
    store({entry(QStringLiteral("Pasted")), entry(QStringLiteral("Copied"), 1h)});
    const auto history = open();
    history->save();

    const QByteArray written = contents(filePath);
    EXPECT_FALSE(written.contains('\n'));
    EXPECT_FALSE(written.contains("null"));
    EXPECT_EQ(outcomes(open()->entries()), (QStringList{QStringLiteral("Pasted"), QStringLiteral("Copied")}));
    EXPECT_EQ(posixMode(filePath), 0600);
    EXPECT_EQ(posixMode(QFileInfo(filePath).path()), 0700);
}

TEST_F(HistoryTest, entriesAgeOutAfterSevenDaysToTheMillisecond)
{
    const QDateTime now = time.currentDateTime();
    store({entry(QStringLiteral("new")), entry(QStringLiteral("exactly seven days"), sevenDays),
           entry(QStringLiteral("a moment older"), sevenDays + 1ms)});

    const auto history = open();
    EXPECT_EQ(outcomes(history->entries()), (QStringList{QStringLiteral("new"), QStringLiteral("exactly seven days")}))
        << "loading prunes";
    EXPECT_EQ(outcomes(open()->entries()), outcomes(history->entries())) << "and saves what it pruned";

    QSignalSpy changes(history.get(), &History::entriesChanged);
    history->pruneOld(now.addMSecs(1));
    EXPECT_EQ(outcomes(history->entries()), QStringList{QStringLiteral("new")});
    EXPECT_EQ(changes.size(), 1);
}

TEST_F(HistoryTest, pruningThatDropsNothingWritesNothing)
{
    store({entry(QStringLiteral("Pasted"))});
    const auto history = open();
    QFile::remove(filePath);

    QSignalSpy changes(history.get(), &History::entriesChanged);
    history->pruneOld(time.currentDateTime());
    EXPECT_FALSE(QFileInfo::exists(filePath));
    EXPECT_EQ(changes.size(), 0);
}

TEST_F(HistoryTest, undoMarksTheNewestEntryOnly)
{
    store({entry(QStringLiteral("Pasted")), entry(QStringLiteral("Pasted and sent"), 1h)});
    const auto history = open();
    QSignalSpy changes(history.get(), &History::entriesChanged);
    history->markLastUndone();
    EXPECT_EQ(outcomes(open()->entries()), (QStringList{QStringLiteral("Undone"), QStringLiteral("Pasted and sent")}));
    EXPECT_EQ(changes.size(), 1);

    QFile::remove(filePath);
    const auto empty = open();
    empty->markLastUndone();
    EXPECT_FALSE(QFileInfo::exists(filePath)) << "an empty history writes nothing";
}

TEST_F(HistoryTest, removingAnEntryDeletesItsPictureOnlyWhenNoOtherEntryNamesIt)
{
    const QString shared = handoffsFile(QStringLiteral("shot"));
    const QString ownPicture = handoffsFile(QStringLiteral("other"));
    QTemporaryDir userFolder;
    const QString usersFile = userFolder.filePath(QStringLiteral("notes.pdf"));
    writeFile(usersFile, "%PDF");

    HistoryEntry sentAgain = entry(QStringLiteral("sent again"));
    sentAgain.path = shared;
    HistoryEntry first = entry(QStringLiteral("first"), 1h);
    first.path = shared;
    HistoryEntry listsIt = entry(QStringLiteral("files"), 2h);
    listsIt.paths = QStringList{ownPicture, usersFile};
    HistoryEntry usersOwn = entry(QStringLiteral("user's file"), 3h);
    usersOwn.path = usersFile;
    store({sentAgain, first, listsIt, usersOwn});
    const auto history = open();

    history->remove(first);
    EXPECT_TRUE(QFileInfo::exists(shared)) << "the newer entry still shows this picture";
    history->remove(sentAgain);
    EXPECT_FALSE(QFileInfo::exists(shared));
    history->remove(listsIt);
    EXPECT_TRUE(QFileInfo::exists(ownPicture)) << "files of a list are never deleted";
    history->remove(usersOwn);
    EXPECT_TRUE(QFileInfo::exists(usersFile)) << "a file outside the handoffs folder is the user's";
    EXPECT_TRUE(history->entries().isEmpty());
    EXPECT_TRUE(open()->entries().isEmpty());
}

TEST_F(HistoryTest, clearingAllSparesOnlyTheMovieOfARecordingInProgress)
{
    for (const bool recordingRuns : {false, true}) {
        HandoffsFolder::removeAll();
        HistoryEntry picture = entry(QStringLiteral("picture"));
        picture.path = handoffsFile(QStringLiteral("shot"));
        store({picture});
        const QString loose = handoffsFile(QStringLiteral("terminal paste"));
        const QString movie = HandoffsFolder::save("moov", QStringLiteral("Recording"), QStringLiteral("mp4"))->toLocalFile();

        recording = recordingRuns;
        const auto history = open();
        QSignalSpy changes(history.get(), &History::entriesChanged);
        history->clearAll();
        EXPECT_TRUE(history->entries().isEmpty());
        EXPECT_TRUE(open()->entries().isEmpty());
        EXPECT_EQ(changes.size(), 1);
        EXPECT_FALSE(QFileInfo::exists(*picture.path)) << "recording: " << recordingRuns;
        EXPECT_EQ(QFileInfo::exists(movie), recordingRuns);
        EXPECT_EQ(QFileInfo::exists(loose), recordingRuns);
    }
}

TEST_F(HistoryTest, countsEntriesOfExactlyOneKindFromADateOn)
{
    const QDateTime since = time.currentDateTime().addSecs(-3600);
    HistoryEntry atTheDate = entry(QStringLiteral("a"), 1h);
    HistoryEntry before = entry(QStringLiteral("b"), 1h + 1ms);
    HistoryEntry lowerCase = entry(QStringLiteral("c"));
    lowerCase.kind = QStringLiteral("screenshot");
    HistoryEntry text = entry(QStringLiteral("d"));
    text.kind = QStringLiteral("Text");
    store({entry(QStringLiteral("now")), text, lowerCase, atTheDate, before});
    const auto history = open();

    EXPECT_EQ(history->countSince(QStringLiteral("Screenshot"), since), 2);
    EXPECT_EQ(history->countSince(QStringLiteral("Text"), since), 1);
    EXPECT_EQ(history->countSince(QStringLiteral("Video"), since), 0);
}

TEST(HistoryFileLocationTest, aTestRunKeepsItsHistoryInItsOwnTemporaryFolder)
{
    const QString path = History::historyFileURL().toLocalFile();
    const QString testFolder = QFileInfo(HandoffsFolder::testOverride()->toLocalFile()).path();
    EXPECT_EQ(path, testFolder + QStringLiteral("/Quorvel/history.json"));
    EXPECT_TRUE(testFolder.startsWith(QDir::tempPath() + QStringLiteral("/quorvel-tests-")));
    EXPECT_EQ(posixMode(QFileInfo(path).path()), 0700);

    ScopedTestRun outsideTests(false);
    const QString usersPath = History::historyFileURL().toLocalFile();
    EXPECT_EQ(usersPath, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                             + QStringLiteral("/Quorvel/history.json"));
    EXPECT_EQ(posixMode(QFileInfo(usersPath).path()), 0700);
}

} // namespace
} // namespace quorvel::test
