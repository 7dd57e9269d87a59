#include "model/history/history.h"
#include "model/file_names.h"
#include "model/history/handoffs_folder.h"
#include "model/settings/preferences.h"
#include "platform/log.h"
#include "platform/test_run.h"
#include "support/file_mode.h"
#include "support/pipe_in_place.h"
#include "support/sim_desktop_test.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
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

class HistoryTest : public SimDesktopTest {
protected:
    QTemporaryDir folder;
    const QString filePath = folder.filePath(QStringLiteral("Quorvel/history.json"));
    sim::VirtualScheduler& time = desktop.time();
    Preferences preferences{desktop.defaults(), desktop.appearance()};
    QStringList privateTexts;
    QList<QUrl> handedOver;
    bool recording = false;

    void SetUp() override { HandoffsFolder::removeAll(); }
    void TearDown() override { HandoffsFolder::removeAll(); }

    std::unique_ptr<History> open()
    {
        History::Hooks hooks{
            [this](const QString& text) { return privateTexts.contains(text); },
            [this](const QUrl& file) {
                handedOver.append(file);
                return Payload(Payload::File{file});
            },
            [this] { return recording; },
        };
        return std::make_unique<History>(filePath, time, desktop.videoProbe(), preferences, hooks);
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
    const QByteArray stored = "[" +
        QJsonDocument(entry(QStringLiteral("Pasted")).toJson()).toJson(QJsonDocument::Compact) +
        R"(,{"id":"6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B","kind":"Text"},)" +
        QJsonDocument(entry(QStringLiteral("Copied"), 1h).toJson()).toJson(QJsonDocument::Compact) + "]";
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
    QSignalSpy reported(history.get(), &History::keepingFailed);
    const QDateTime before = QDateTime::currentDateTimeUtc();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    history->remove(history->entries().constLast());
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousSignal);

    EXPECT_EQ(contents(filePath), good);
    EXPECT_EQ(filesBesideHistory(), QStringList{QStringLiteral("history.json")}) << "no partial file stays behind";
    EXPECT_EQ(history->entries().size(), 39) << "the list keeps the change";
    EXPECT_EQ(reported.size(), 1) << "the user is told the change may not last";
    EXPECT_FALSE(LogStore::process().entries(before, QStringLiteral("app.quorvel.storage")).isEmpty());

    history->save();
    EXPECT_EQ(open()->entries(), history->entries());
    EXPECT_EQ(reported.size(), 1);
}

// A pipe where the history belongs is never waited on: it is set aside, said in the log,
// and the history starts empty and is written in its place.
TEST_F(HistoryTest, aPipeAtThePathIsSetAsideAndTheHistoryStartsEmpty)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(filePath).path()));
    PipeInPlace pipe(filePath);
    ASSERT_TRUE(pipe.wasMade());
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const auto history = open();
    EXPECT_FALSE(pipe.releasedAReader()) << "the pipe was waited on";
    EXPECT_TRUE(history->entries().isEmpty());
    EXPECT_FALSE(LogStore::process().entries(before, QStringLiteral("app.quorvel.storage")).isEmpty());

    history->add(Payload(Payload::Text{QStringLiteral("hello")}), std::nullopt, QStringLiteral("Copied"));
    EXPECT_EQ(open()->entries().size(), 1);
    const QStringList names = filesBesideHistory();
    EXPECT_TRUE(names.contains(QStringLiteral("history.json")));
    EXPECT_EQ(QFileInfo(filePath).dir().entryList({QStringLiteral("history.json.damaged-*")}, QDir::System).size(), 1)
        << names.join(u' ').toStdString();
}

// The complete temporary of a write that a kill cut short goes at the next start.
TEST_F(HistoryTest, theTemporaryOfAWriteCutShortGoesAtTheNextStart)
{
    store({entry(QStringLiteral("Pasted"))});
    const QString leftover = QFileInfo(filePath).dir().filePath(QStringLiteral("history.json.Xy12Zq"));
    writeFile(leftover, contents(filePath));
    EXPECT_EQ(open()->entries().size(), 1);
    EXPECT_EQ(filesBesideHistory(), QStringList{QStringLiteral("history.json")});
}

TEST_F(HistoryTest, aPictureThatCannotBeKeptIsReported)
{
    // Something else took the handoffs folder's place, so no picture can be written there.
    const QString handoffs = HandoffsFolder::url().toLocalFile();
    ASSERT_TRUE(QDir(handoffs).removeRecursively());
    writeFile(handoffs, "not a folder");
    const auto history = open();
    QSignalSpy reported(history.get(), &History::keepingFailed);
    history->add(Payload::Image{QByteArray("picture"), QSizeF(2, 2), std::nullopt}, std::nullopt,
                 QStringLiteral("Pasted"));
    QFile::remove(handoffs);

    EXPECT_EQ(history->entries().constFirst().path, std::nullopt);
    EXPECT_EQ(reported.size(), 1);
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
        const QString movie =
            HandoffsFolder::save("moov", QStringLiteral("Recording"), QStringLiteral("mp4"))->toLocalFile();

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

QByteArray pngOf(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

TEST_F(HistoryTest, aSendIsRecordedWithWhatItNeedsToBeSentAgain)
{
    const QUrl movie = QUrl::fromLocalFile(folder.filePath(QStringLiteral("take.mov")));
    const QUrl report = QUrl::fromLocalFile(folder.filePath(QStringLiteral("report.pdf")));
    const QString secret = QStringLiteral("hunter2-from-the-password-manager");
    privateTexts = {secret, QStringLiteral("https://example.org/reset?token=abc")};
    const QString hidden = QStringLiteral("Hidden, it looked private");
    const QString picturesName = QStringLiteral("Quorvel ") + fileNameDate(time.currentDateTime());

    const struct {
        const char* what;
        Payload payload;
        std::optional<QString> text;
        std::optional<QString> path; // a name in the handoffs folder, or a full path
        std::optional<QStringList> paths;
        std::optional<QString> detail = std::nullopt; // none: the payload's summary
    } cases[] = {
        {"a named picture", Payload::Image{pngOf({4, 3}), QSizeF(4, 3), QStringLiteral("diagram")}, std::nullopt,
         QStringLiteral("diagram.png"), std::nullopt},
        {"a picture", Payload::Image{pngOf({2, 2}), QSizeF(2, 2), std::nullopt}, std::nullopt,
         picturesName + QStringLiteral(".png"), std::nullopt},
        {"a movie", Payload::Video{movie, true}, std::nullopt, movie.toLocalFile(), std::nullopt},
        {"a file", Payload::File{report}, std::nullopt, report.toLocalFile(), std::nullopt},
        {"files", Payload::Files{{report, movie}}, std::nullopt, std::nullopt,
         QStringList{report.toLocalFile(), movie.toLocalFile()}},
        {"no files", Payload::Files{{}}, std::nullopt, std::nullopt, QStringList()},
        {"a text", Payload::Text{QStringLiteral("Why is this slow?")}, QStringLiteral("Why is this slow?"),
         std::nullopt, std::nullopt},
        {"a private text", Payload::Text{secret}, hidden, std::nullopt, std::nullopt},
        {"a page", Payload::Link{QStringLiteral("Docs"), QStringLiteral("https://example.org/docs?q=my+question")},
         QStringLiteral("Docs\nhttps://example.org/docs"), std::nullopt, std::nullopt},
        {"a page without a title", Payload::Link{QString(), QStringLiteral("https://example.org/docs?q=1")},
         QStringLiteral("https://example.org/docs"), std::nullopt, std::nullopt},
        {"a page whose address looks private",
         Payload::Link{QStringLiteral("Reset"), QStringLiteral("https://example.org/reset?token=abc")}, hidden,
         std::nullopt, std::nullopt, hidden},
    };
    const auto history = open();
    QSignalSpy changes(history.get(), &History::entriesChanged);
    for (const auto& example : cases) {
        history->add(example.payload, QStringLiteral("Chat"), QStringLiteral("Pasted"));
        const HistoryEntry& entry = history->entries().constFirst();
        EXPECT_EQ(entry.kind, example.payload.kindName()) << example.what;
        EXPECT_EQ(entry.detail, example.detail.value_or(example.payload.summary(desktop.videoProbe()))) << example.what;
        EXPECT_EQ(entry.date, time.currentDateTime()) << example.what;
        EXPECT_EQ(entry.target, QStringLiteral("Chat")) << example.what;
        EXPECT_EQ(entry.outcome, QStringLiteral("Pasted")) << example.what;
        EXPECT_EQ(entry.text, example.text) << example.what;
        EXPECT_EQ(entry.paths, example.paths) << example.what;
        const auto* picture = std::get_if<Payload::Image>(&example.payload.value());
        const std::optional<QString> path =
            picture ? std::optional(QDir(HandoffsFolder::url().toLocalFile()).filePath(*example.path)) : example.path;
        EXPECT_EQ(entry.path, path) << example.what;
        if (picture) {
            EXPECT_EQ(contents(*entry.path), picture->png) << example.what;
        }
    }
    EXPECT_EQ(changes.size(), std::size(cases));
    EXPECT_EQ(open()->entries(), history->entries());
    EXPECT_FALSE(contents(filePath).contains(secret.toUtf8())) << "a secret never reaches the disk";
    EXPECT_FALSE(contents(filePath).contains("token=abc"));

    history->add(Payload::Text{QStringLiteral("hi")}, std::nullopt, QStringLiteral("Copied"));
    EXPECT_EQ(history->entries().constFirst().target, std::nullopt);
}

TEST_F(HistoryTest, nothingIsRecordedWhileTheHistoryIsNotKept)
{
    store({entry(QStringLiteral("Pasted"))});
    const QByteArray stored = contents(filePath);
    preferences.setKeepHistory(false);
    const auto history = open();
    QSignalSpy changes(history.get(), &History::entriesChanged);

    history->add(Payload::Image{pngOf({2, 2}), QSizeF(2, 2), QStringLiteral("shot")}, std::nullopt,
                 QStringLiteral("Pasted"));
    EXPECT_EQ(outcomes(history->entries()), QStringList{QStringLiteral("Pasted")});
    EXPECT_EQ(contents(filePath), stored);
    EXPECT_EQ(changes.size(), 0);
    EXPECT_TRUE(QDir(HandoffsFolder::url().toLocalFile()).isEmpty()) << "no picture is kept";
}

TEST_F(HistoryTest, theFiveHundredAndFirstSendDropsTheOldestEntryAndOnlyAFileNoOneElseNames)
{
    QTemporaryDir userFolder;
    const QString usersFile = userFolder.filePath(QStringLiteral("notes.pdf"));
    writeFile(usersFile, "%PDF");
    const QString oldPicture = handoffsFile(QStringLiteral("old"));
    const QString sharedPicture = handoffsFile(QStringLiteral("shared"));
    const QString listedPicture = handoffsFile(QStringLiteral("listed"));

    QList<HistoryEntry> entries;
    for (int i = 0; i < History::maximumEntries; ++i)
        entries.append(entry(QStringLiteral("sent %1").arg(i), std::chrono::minutes(i)));
    entries[0].path = sharedPicture; // sent again lately
    entries[496].path = usersFile;
    entries[497].paths = QStringList{listedPicture};
    entries[498].path = sharedPicture;
    entries[499].path = oldPicture;
    store(entries);
    const auto history = open();

    const struct {
        const char* dropped;
        QString file;
        bool fileStays;
    } sends[] = {
        {"an entry with its own picture", oldPicture, false},
        {"an entry whose picture a newer entry shows", sharedPicture, true},
        {"an entry that lists a picture", listedPicture, true},
        {"an entry of the user's own file", usersFile, true},
    };
    for (const auto& send : sends) {
        history->add(Payload::Text{QString::fromUtf8(send.dropped)}, std::nullopt, QStringLiteral("Pasted"));
        EXPECT_EQ(history->entries().size(), History::maximumEntries) << send.dropped;
        EXPECT_EQ(history->entries().constFirst().text, QString::fromUtf8(send.dropped));
        EXPECT_EQ(QFileInfo::exists(send.file), send.fileStays) << send.dropped;
    }
    EXPECT_EQ(history->entries().constLast().outcome, QStringLiteral("sent 495"));
    EXPECT_EQ(open()->entries().size(), History::maximumEntries);
}

TEST_F(HistoryTest, aPictureSentAgainStaysWhileAnyEntryThatShowsItIsKept)
{
    // The handoffs folder ages its files by their own dates, so time here follows the
    // real clock that stamps the files.
    const QDateTime start = QDateTime::currentDateTimeUtc();
    time.setCurrentDateTime(start);
    const QByteArray png = pngOf({6, 4});
    const auto history = open();
    history->add(Payload::Image{png, QSizeF(6, 4), QStringLiteral("shot")}, QStringLiteral("Chat"),
                 QStringLiteral("Pasted"));
    const HistoryEntry first = history->entries().constFirst();

    time.setCurrentDateTime(start.addDays(5));
    const auto again = history->payloadForEntry(first);
    ASSERT_TRUE(again);
    history->add(*again, QStringLiteral("Chat"), QStringLiteral("Pasted"));
    const HistoryEntry second = history->entries().constFirst();
    ASSERT_EQ(second.path, first.path) << "sending again reuses the picture";

    history->remove(first);
    EXPECT_TRUE(second.isResendable());

    time.setCurrentDateTime(start.addDays(8));
    history->pruneAtStart();
    EXPECT_EQ(history->entries(), QList<HistoryEntry>{second});
    EXPECT_TRUE(second.isResendable()) << "the folder's age pruning spares the picture of the newer entry";

    time.setCurrentDateTime(start.addDays(12).addSecs(1));
    history->pruneAtStart();
    EXPECT_TRUE(history->entries().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(*second.path));
}

TEST_F(HistoryTest, whatIsSentAgainDependsOnWhatIsStillThere)
{
    const QString screenshot = handoffsFile(QStringLiteral("placeholder"));
    const QByteArray png = pngOf({5, 3});
    const QString picture = folder.filePath(QStringLiteral("Quorvel 2026-03-02 09.00.00.png"));
    writeFile(picture, png);
    const QString notAPicture = folder.filePath(QStringLiteral("broken.png"));
    writeFile(notAPicture, "not a picture");
    const QString movie = folder.filePath(QStringLiteral("take.mov"));
    writeFile(movie, "moov");
    const QString report = folder.filePath(QStringLiteral("report.pdf"));
    writeFile(report, "%PDF");
    const QString gone = folder.filePath(QStringLiteral("gone.pdf"));
    QFile::remove(screenshot);
    const auto history = open();

    const auto payloadOf = [&](const QString& kind, std::optional<QString> path,
                               std::optional<QStringList> paths = std::nullopt) {
        HistoryEntry stored = entry(QStringLiteral("Pasted"));
        stored.kind = kind;
        stored.path = std::move(path);
        stored.paths = std::move(paths);
        handedOver.clear();
        return history->payloadForEntry(stored);
    };
    const auto handedOverOnly = [&](const QString& path) {
        return handedOver == QList<QUrl>{QUrl::fromLocalFile(path)};
    };

    const auto kept = payloadOf(QStringLiteral("Screenshot"), picture);
    ASSERT_TRUE(kept);
    const auto* image = std::get_if<Payload::Image>(&kept->value());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->png, png);
    EXPECT_EQ(image->pixelSize, QSizeF(5, 3));
    EXPECT_EQ(image->name, QStringLiteral("Quorvel 2026-03-02 09.00.00"));

    EXPECT_EQ(payloadOf(QStringLiteral("Screenshot"), screenshot), std::nullopt) << "a deleted picture";
    EXPECT_TRUE(payloadOf(QStringLiteral("Screenshot"), notAPicture));
    EXPECT_TRUE(handedOverOnly(notAPicture)) << "a picture that does not decode goes as its file";
    EXPECT_TRUE(payloadOf(QStringLiteral("Video"), movie));
    EXPECT_TRUE(handedOverOnly(movie));
    EXPECT_TRUE(payloadOf(QStringLiteral("Screenshot"), std::nullopt) == std::nullopt) << "a picture never saved";

    EXPECT_TRUE(payloadOf(QStringLiteral("Files"), std::nullopt, QStringList{gone, movie}));
    EXPECT_TRUE(handedOverOnly(movie)) << "the one file left goes alone, not as a list";
    const auto both = payloadOf(QStringLiteral("Files"), std::nullopt, QStringList{report, gone, movie});
    ASSERT_TRUE(both);
    const auto* files = std::get_if<Payload::Files>(&both->value());
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->urls, (QList<QUrl>{QUrl::fromLocalFile(report), QUrl::fromLocalFile(movie)}));
    EXPECT_EQ(payloadOf(QStringLiteral("Files"), std::nullopt, QStringList{gone}), std::nullopt);
    EXPECT_EQ(payloadOf(QStringLiteral("Files"), std::nullopt, QStringList()), std::nullopt);

    HistoryEntry hidden = entry(QStringLiteral("Copied"));
    hidden.kind = QStringLiteral("Text");
    hidden.text = QStringLiteral("Hidden, it looked private");
    const auto text = history->payloadForEntry(hidden);
    ASSERT_TRUE(text);
    EXPECT_EQ(std::get<Payload::Text>(text->value()).text, QStringLiteral("Hidden, it looked private"));
}

TEST_F(HistoryTest, startUpPruningKeepsHandoffsFilesAWeekOrAnHourWhileNoHistoryIsKept)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    time.setCurrentDateTime(now);
    for (const bool keep : {true, false}) {
        preferences.setKeepHistory(keep);
        const QString twoHoursOld = handoffsFile(QStringLiteral("two hours"));
        const QString fresh = handoffsFile(QStringLiteral("fresh"));
        QFile file(twoHoursOld);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        file.setFileTime(now.addSecs(-2 * 3600), QFileDevice::FileModificationTime);
        file.close();
        store({entry(QStringLiteral("six days"), std::chrono::hours(6 * 24))});

        const auto history = open();
        history->pruneAtStart();
        EXPECT_EQ(QFileInfo::exists(twoHoursOld), keep) << "history kept: " << keep;
        EXPECT_TRUE(QFileInfo::exists(fresh));
        EXPECT_EQ(history->entries().size(), 1) << "stored entries stay for their seven days";
    }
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
    EXPECT_EQ(usersPath,
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                  QStringLiteral("/Quorvel/history.json"));
    EXPECT_EQ(posixMode(QFileInfo(usersPath).path()), 0700);
}

} // namespace
} // namespace quorvel::test
