#include "capture/concealed_texts.h"
#include "capture/private_text.h"
#include "flow/flow.h"
#include "model/handoffs_folder.h"
#include "model/history.h"
#include "model/preferences.h"
#include "support/file_mode.h"
#include "support/sim_desktop_test.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace quorvel::test {
namespace {

QByteArray pngOf(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString handoffsPath(const QString& name)
{
    return QDir(HandoffsFolder::url().toLocalFile()).filePath(name);
}

const QString secretToken = QStringLiteral("ghp_Zq8xR2mV7tL4kP9wN3bJ6yH1cF5dS0aG2eUi");

class HistoryTest : public SimDesktopTest {
protected:
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Quorvel/history.json"));
    Preferences preferences{desktop.defaults(), desktop.appearance()};
    Flow flow;
    ConcealedTexts concealed;
    std::unique_ptr<History> history = open();

    void SetUp() override { HandoffsFolder::removeAll(); }

    std::unique_ptr<History> open()
    {
        const History::Hooks hooks{
            [this](const QString& text) { return concealed.contains(text) || looksPrivate(text); },
            [this] { return flow.recorder() != nullptr; },
            &Flow::handOverFiles,
        };
        return std::make_unique<History>(preferences, desktop.scheduler(), desktop.videoProbe(), hooks, file);
    }

    QDateTime now() const { return desktop.scheduler().currentDateTime(); }

    QString userFile(const QString& name)
    {
        const QString path = folder.filePath(name);
        write(path, "made by the user");
        return path;
    }

    void addText(const QString& text) { history->add(Payload::Text{text}, QStringLiteral("ChatGPT"), QStringLiteral("Pasted")); }
};

TEST_F(HistoryTest, eachKindOfSendIsRecordedWithWhatItCarried)
{
    concealed.add(QStringLiteral("hunter2"));
    const QString movie = userFile(QStringLiteral("talk.mov"));
    const QByteArray png = pngOf({4, 3}, Qt::red);
    const struct {
        const char* what;
        Payload payload;
        std::optional<QString> text;
        std::optional<QStringList> paths;
    } cases[] = {
        {"a text", Payload::Text{QStringLiteral("Why is this slow?")}, QStringLiteral("Why is this slow?"), {}},
        {"a text from a private clipboard", Payload::Text{QStringLiteral("hunter2")},
         QStringLiteral("Hidden, it looked private"), {}},
        {"a text that looks like a secret", Payload::Text{secretToken}, QStringLiteral("Hidden, it looked private"), {}},
        {"a link", Payload::Link{QStringLiteral("Docs"), QStringLiteral("https://example.com/a?b=1?c")},
         QStringLiteral("Docs\nhttps://example.com/a"), {}},
        {"a link without a title", Payload::Link{QString(), QStringLiteral("https://example.com/a?b=1")},
         QStringLiteral("https://example.com/a"), {}},
        {"a link that looks private", Payload::Link{QStringLiteral("Docs"), QStringLiteral("https://x.io/?t=") + secretToken},
         QStringLiteral("Hidden, it looked private"), {}},
        {"several files", Payload::Files{{QUrl::fromLocalFile(movie), QUrl::fromLocalFile(QStringLiteral("/gone.txt"))}}, {},
         QStringList{movie, QStringLiteral("/gone.txt")}},
        {"no files", Payload::Files{{}}, {}, QStringList()},
    };
    for (const auto& example : cases) {
        addText(QStringLiteral("older"));
        history->add(example.payload, std::nullopt, QStringLiteral("Copied"));
        const HistoryEntry& entry = history->entries().first();
        EXPECT_EQ(entry.kind, example.payload.kindName()) << example.what;
        EXPECT_EQ(entry.detail, example.payload.summary(desktop.videoProbe())) << example.what;
        EXPECT_EQ(entry.outcome, QStringLiteral("Copied"));
        EXPECT_EQ(entry.target, std::nullopt);
        EXPECT_EQ(entry.date, now());
        EXPECT_EQ(entry.text, example.text) << example.what;
        EXPECT_EQ(entry.paths, example.paths) << example.what;
        EXPECT_EQ(entry.path, std::nullopt) << example.what;
    }
    EXPECT_FALSE(readAll(file).contains("hunter2")) << "a secret never reaches the disk";

    history->add(Payload::Video{QUrl::fromLocalFile(movie), false}, QStringLiteral("Claude"), QStringLiteral("Pasted"));
    EXPECT_EQ(history->entries().first().path, movie);

    history->add(Payload::Image{png, QSizeF(4, 3), QStringLiteral("shot")}, QStringLiteral("Claude"), QStringLiteral("Pasted"));
    const auto picture = history->entries().first().path;
    ASSERT_TRUE(picture);
    EXPECT_EQ(*picture, handoffsPath(QStringLiteral("shot.png"))) << "kept in this test run's own Handoffs folder";
    EXPECT_TRUE(picture->startsWith(QDir::tempPath()));
    EXPECT_EQ(readAll(*picture), png);
    history->add(Payload::Image{png, QSizeF(4, 3), QStringLiteral("shot")}, QStringLiteral("Claude"), QStringLiteral("Pasted"));
    EXPECT_EQ(history->entries().first().path, picture) << "the same picture again reuses its file";
}

TEST_F(HistoryTest, nothingIsRecordedWhileTheHistoryIsOff)
{
    addText(QStringLiteral("kept"));
    const QByteArray stored = readAll(file);
    preferences.setKeepHistory(false);

    history->add(Payload::Image{pngOf({2, 2}, Qt::blue), QSizeF(2, 2), QStringLiteral("off")}, std::nullopt,
                 QStringLiteral("Pasted"));
    addText(QStringLiteral("not kept"));
    EXPECT_EQ(history->entries().size(), 1);
    EXPECT_EQ(readAll(file), stored);
    EXPECT_FALSE(QFile::exists(handoffsPath(QStringLiteral("off.png"))));
}

TEST_F(HistoryTest, theFileKeepsEveryEntryAndReadsBack)
{
    const QString movie = userFile(QStringLiteral("clip.mp4"));
    history->add(Payload::Files{{QUrl::fromLocalFile(movie)}}, std::nullopt, QStringLiteral("Saved"));
    history->add(Payload::Video{QUrl::fromLocalFile(movie), false}, QStringLiteral("Claude"), QStringLiteral("Pasted"));
    advance(1500ms);
    addText(QStringLiteral("Hello"));

    EXPECT_EQ(posixMode(file), 0600);
    EXPECT_EQ(posixMode(QFileInfo(file).absolutePath()), 0700);
    const QJsonArray stored = QJsonDocument::fromJson(readAll(file)).array();
    ASSERT_EQ(stored.size(), 3);
    const QJsonObject newest = stored.first().toObject();
    EXPECT_EQ(newest.value(QStringLiteral("text")).toString(), QStringLiteral("Hello"));
    EXPECT_FALSE(newest.contains(QStringLiteral("path"))) << "absent fields are left out, not null";
    EXPECT_EQ(newest.value(QStringLiteral("id")).toString(), newest.value(QStringLiteral("id")).toString().toUpper());
    // 2026-03-02 09:00:01.5 UTC is this many seconds after 2001-01-01.
    EXPECT_DOUBLE_EQ(newest.value(QStringLiteral("date")).toDouble(), 794134801.5);

    EXPECT_EQ(open()->entries(), history->entries());
}

TEST_F(HistoryTest, entriesAgeOutAfterSevenDays)
{
    addText(QStringLiteral("first"));
    const QDateTime made = now();
    const QByteArray stored = readAll(file);

    history->pruneOld(made.addSecs(History::keptSeconds));
    EXPECT_EQ(history->entries().size(), 1) << "exactly seven days old stays";
    EXPECT_EQ(readAll(file), stored);
    history->pruneOld(made.addSecs(History::keptSeconds).addMSecs(1));
    EXPECT_TRUE(history->entries().isEmpty());
    EXPECT_EQ(QJsonDocument::fromJson(readAll(file)).array().size(), 0);

    addText(QStringLiteral("second"));
    advance(std::chrono::seconds(History::keptSeconds + 1));
    EXPECT_TRUE(open()->entries().isEmpty()) << "opening drops what aged out meanwhile";
}

TEST_F(HistoryTest, theFiveHundredAndFirstEntryTakesTheOldestOnesFileAlong)
{
    const QString outside = userFile(QStringLiteral("report.pdf"));
    history->add(Payload::Image{pngOf({2, 2}, Qt::green), QSizeF(2, 2), QStringLiteral("oldest")}, std::nullopt,
                 QStringLiteral("Pasted"));
    history->add(Payload::File{QUrl::fromLocalFile(outside)}, std::nullopt, QStringLiteral("Pasted"));
    for (int i = 2; i < History::maxEntries; ++i)
        addText(QString::number(i));
    ASSERT_EQ(history->entries().size(), History::maxEntries);
    const QString oldest = handoffsPath(QStringLiteral("oldest.png"));
    ASSERT_TRUE(QFile::exists(oldest));

    addText(QStringLiteral("one more"));
    EXPECT_EQ(history->entries().size(), History::maxEntries);
    EXPECT_EQ(history->entries().first().text, QStringLiteral("one more"));
    EXPECT_FALSE(QFile::exists(oldest));
    addText(QStringLiteral("and another"));
    EXPECT_TRUE(QFile::exists(outside)) << "files outside the Handoffs folder are the user's";
}

TEST_F(HistoryTest, aFileIsRemovedOnlyWhenNoEntryNamesItAnyMore)
{
    const QByteArray png = pngOf({3, 3}, Qt::yellow);
    const Payload picture = Payload::Image{png, QSizeF(3, 3), QStringLiteral("again")};
    history->add(picture, QStringLiteral("Claude"), QStringLiteral("Pasted"));
    const HistoryEntry first = history->entries().first();
    // Sent again from the history: the same file, named by a second entry.
    history->add(*history->payloadForEntry(first), QStringLiteral("ChatGPT"), QStringLiteral("Pasted"));
    const HistoryEntry second = history->entries().first();
    ASSERT_EQ(second.path, first.path);

    history->remove(first);
    EXPECT_TRUE(QFile::exists(*first.path));
    EXPECT_TRUE(second.isResendable());
    history->remove(second);
    EXPECT_FALSE(QFile::exists(*first.path));
    EXPECT_TRUE(history->entries().isEmpty());

    const QString outside = userFile(QStringLiteral("mine.txt"));
    history->add(Payload::File{QUrl::fromLocalFile(outside)}, std::nullopt, QStringLiteral("Pasted"));
    history->remove(history->entries().first());
    EXPECT_TRUE(QFile::exists(outside));
}

TEST_F(HistoryTest, clearingSparesARecordingInProgress)
{
    history->add(Payload::Image{pngOf({2, 2}, Qt::cyan), QSizeF(2, 2), QStringLiteral("shot")}, std::nullopt,
                 QStringLiteral("Pasted"));
    const QString loose = handoffsPath(QStringLiteral("loose.png"));
    const QString recording = handoffsPath(QStringLiteral("Recording.mov"));
    write(loose, "x");
    write(recording, "frames");

    QObject recorder;
    flow.setRecorder(&recorder);
    history->clearAll();
    EXPECT_TRUE(history->entries().isEmpty());
    EXPECT_FALSE(QFile::exists(handoffsPath(QStringLiteral("shot.png"))));
    EXPECT_TRUE(QFile::exists(recording));
    EXPECT_TRUE(QFile::exists(loose));

    flow.setRecorder(nullptr);
    history->clearAll();
    EXPECT_TRUE(QDir(HandoffsFolder::url().toLocalFile()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_EQ(QJsonDocument::fromJson(readAll(file)).array().size(), 0);
}

TEST_F(HistoryTest, countsUndoesAndRemovalsByEntry)
{
    addText(QStringLiteral("a"));
    const QDateTime since = now();
    advance(1s);
    addText(QStringLiteral("b"));
    history->add(Payload::Link{QStringLiteral("T"), QStringLiteral("https://t")}, std::nullopt, QStringLiteral("Pasted"));
    EXPECT_EQ(history->countSince(QStringLiteral("Text"), since), 2) << "an entry at the date itself counts";
    EXPECT_EQ(history->countSince(QStringLiteral("Text"), since.addMSecs(1)), 1);
    EXPECT_EQ(history->countSince(QStringLiteral("text"), since), 0);

    history->markLastUndone();
    EXPECT_EQ(history->entries().first().outcome, QStringLiteral("Undone"));
    EXPECT_EQ(open()->entries().first().outcome, QStringLiteral("Undone"));
}

TEST_F(HistoryTest, entriesTurnBackIntoPayloads)
{
    const QByteArray png = pngOf({5, 4}, Qt::magenta);
    const QString picture = userFile(QStringLiteral("pic.png"));
    write(picture, png);
    const QString notPicture = userFile(QStringLiteral("broken.png"));
    const QString movie = userFile(QStringLiteral("clip.mov"));
    const QString notes = userFile(QStringLiteral("notes.txt"));
    const QString gone = folder.filePath(QStringLiteral("gone.png"));

    const auto entry = [](QString kind, std::optional<QString> text, std::optional<QString> path,
                          std::optional<QStringList> paths) {
        HistoryEntry made;
        made.kind = std::move(kind);
        made.text = std::move(text);
        made.path = std::move(path);
        made.paths = std::move(paths);
        return made;
    };
    const auto kindOf = [](const std::optional<Payload>& payload) {
        return payload ? payload->kindName() : QStringLiteral("none");
    };
    const struct {
        const char* what;
        HistoryEntry entry;
        QString kind;
        bool resendable;
    } cases[] = {
        {"a text", entry(QStringLiteral("Text"), QStringLiteral("hi"), {}, {}), QStringLiteral("Text"), true},
        {"a picture", entry(QStringLiteral("Screenshot"), {}, picture, {}), QStringLiteral("Screenshot"), true},
        {"a picture that is gone", entry(QStringLiteral("Screenshot"), {}, gone, {}), QStringLiteral("none"), false},
        {"a picture that does not decode", entry(QStringLiteral("Screenshot"), {}, notPicture, {}), QStringLiteral("File"), true},
        {"a movie", entry(QStringLiteral("Video"), {}, movie, {}), QStringLiteral("Video"), true},
        {"a picture sent as a file", entry(QStringLiteral("File"), {}, picture, {}), QStringLiteral("File"), true},
        {"files of which one is left", entry(QStringLiteral("Files"), {}, {}, QStringList{gone, movie}), QStringLiteral("Video"), true},
        {"files that are all left", entry(QStringLiteral("Files"), {}, {}, QStringList{notes, movie}), QStringLiteral("Files"), true},
        {"files that are all gone", entry(QStringLiteral("Files"), {}, {}, QStringList{gone}), QStringLiteral("none"), false},
        {"no files", entry(QStringLiteral("Files"), {}, {}, QStringList()), QStringLiteral("none"), false},
        {"nothing", entry(QStringLiteral("Page"), {}, {}, {}), QStringLiteral("none"), false},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(kindOf(history->payloadForEntry(example.entry)), example.kind) << example.what;
        EXPECT_EQ(example.entry.isResendable(), example.resendable) << example.what;
    }

    const auto again = history->payloadForEntry(entry(QStringLiteral("Screenshot"), {}, picture, {}));
    const auto& image = std::get<Payload::Image>(again->value());
    EXPECT_EQ(image.png, png);
    EXPECT_EQ(image.pixelSize, QSizeF(5, 4));
    EXPECT_EQ(image.name, QStringLiteral("pic"));
}

TEST_F(HistoryTest, aDamagedFileKeepsWhatReadsAndIsSetAsideBeforeItIsReplaced)
{
    addText(QStringLiteral("good"));
    QJsonArray stored = QJsonDocument::fromJson(readAll(file)).array();
    QJsonObject malformed = stored.first().toObject();
    malformed.remove(QStringLiteral("outcome"));
    stored.append(malformed);
    stored.append(QStringLiteral("not an entry"));
    const QByteArray damaged = QJsonDocument(stored).toJson(QJsonDocument::Compact);
    write(file, damaged);

    history = open();
    ASSERT_EQ(history->entries().size(), 1);
    EXPECT_EQ(history->entries().first().text, QStringLiteral("good"));
    EXPECT_EQ(readAll(file), damaged) << "reading changes nothing";

    addText(QStringLiteral("new"));
    const QStringList aside = QDir(QFileInfo(file).absolutePath()).entryList({QStringLiteral("history.json.damaged-*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readAll(QFileInfo(file).absolutePath() + QLatin1Char('/') + aside.first()), damaged);
    EXPECT_EQ(open()->entries().size(), 2);

    addText(QStringLiteral("newer"));
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList({QStringLiteral("history.json.damaged-*")}).size(), 1)
        << "set aside once";
}

TEST_F(HistoryTest, aFileThatIsNoListStartsAnEmptyHistoryAndIsKept)
{
    write(file, "{\"half\": [");
    history = open();
    EXPECT_TRUE(history->entries().isEmpty());
    addText(QStringLiteral("new"));
    const QStringList aside = QDir(QFileInfo(file).absolutePath()).entryList({QStringLiteral("history.json.damaged-*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readAll(QFileInfo(file).absolutePath() + QLatin1Char('/') + aside.first()), QByteArray("{\"half\": ["));
}

// Files that may grow only so far make every longer write fail half-way, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = previous;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
};

TEST_F(HistoryTest, aHalfWrittenFileNeverReplacesTheGoodOne)
{
    addText(QStringLiteral("good"));
    const QByteArray good = readAll(file);
    {
        const FileSizeLimit limit(rlim_t(good.size() + 10));
        addText(QString(4000, QLatin1Char('x')));
    }
    EXPECT_EQ(history->entries().size(), 2) << "the list in memory keeps the change";
    EXPECT_EQ(readAll(file), good);
    EXPECT_TRUE(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files) == QStringList{QStringLiteral("history.json")})
        << "no partial file is left beside it";
    EXPECT_EQ(open()->entries().size(), 1);
}

TEST(HistoryFileTest, livesInThePrivateQuorvelFolderOfTheDataFolder)
{
    const QString path = History::historyFilePath();
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    EXPECT_EQ(path, data + QStringLiteral("/Quorvel/history.json"));
    EXPECT_EQ(posixMode(QFileInfo(path).absolutePath()), 0700);
    EXPECT_EQ(qgetenv("XDG_DATA_HOME"), data.toLocal8Bit()) << "a test run never touches the user's own data";
}

} // namespace
} // namespace quorvel::test
