#include "delivery/save_folder_writer.h"
#include "delivery/save_folder_link.h"
#include "support/file_mode.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace quorvel {
namespace {

using namespace Qt::StringLiterals;

using test::posixMode;

const QDateTime captureDate(QDate(2026, 12, 15), QTime(10, 42, 7));
const QString safari = QStringLiteral("Safari");
const QString stamp = QStringLiteral("2026-12-15 10.42.07");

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

Payload picture(std::optional<QString> name = std::nullopt)
{
    return Payload::Image{QByteArrayLiteral("picture bytes"), QSizeF(4, 3), std::move(name)};
}

Payload text(const QString& words = QStringLiteral("a comment"))
{
    return Payload::Text{words};
}

Payload link(const QString& address, const QString& title = QStringLiteral("A page"))
{
    return Payload::Link{title, address};
}

// A folder to save into and one that holds the files that get copied.
class SaveFolderWriterTest : public testing::Test {
protected:
    QTemporaryDir root;
    QString target = QDir(root.path()).filePath(QStringLiteral("Saved"));
    QString sources = QDir(root.path()).filePath(QStringLiteral("Sources"));

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(target));
        ASSERT_TRUE(QDir().mkpath(sources));
    }

    QUrl source(const QString& name, const QByteArray& bytes = QByteArrayLiteral("source bytes"))
    {
        const QString path = QDir(sources).filePath(name);
        writeFile(path, bytes);
        return QUrl::fromLocalFile(path);
    }

    SaveResult save(const QList<Payload>& payloads, const std::optional<QString>& appName = safari)
    {
        return savePayloads(payloads, QUrl::fromLocalFile(target), appName, captureDate);
    }

    // The names of the files written, in order; each must lie directly in the folder.
    QStringList savedNames(const SaveResult& result) const
    {
        QStringList names;
        for (const QUrl& file : result.files) {
            EXPECT_EQ(QFileInfo(file.toLocalFile()).path(), target) << file.toString().toStdString();
            names.append(QFileInfo(file.toLocalFile()).fileName());
        }
        return names;
    }

    // Everything in the folder, hidden items too, so that leftovers show.
    QStringList everythingInFolder() const
    {
        return QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

    void emptyFolder() { ASSERT_TRUE(QDir(target).removeRecursively() && QDir().mkpath(target)); }
};

TEST_F(SaveFolderWriterTest, eachKindIsNamedByItsOwnRule)
{
    const QUrl recording = source(QStringLiteral("Recording-2026-12-15-A1B2C3.mp4"));
    const QUrl ownRecording = source(QStringLiteral("Quorvel clip.mp4"));
    const QUrl movie = source(QStringLiteral("holiday.mov"));
    const QUrl notes = source(QStringLiteral("notes.md"));
    const QUrl archive = source(QStringLiteral("backup.tar.gz"));
    const QUrl makefile = source(QStringLiteral("Makefile"));
    const QUrl profile = source(QStringLiteral(".profile"));

    struct Example {
        const char* what;
        QList<Payload> payloads;
        std::optional<QString> appName;
        QStringList expected;
    };
    const QString base = QStringLiteral("Quorvel Safari ") + stamp;
    const QList<Example> examples = {
        {"a picture without a name", {picture()}, safari, {base + u".png"_s}},
        {"a picture's own name", {picture(QStringLiteral("Diagram"))}, safari, {u"Diagram.png"_s}},
        {"an empty picture name is no name", {picture(QString())}, safari, {base + u".png"_s}},
        {"no application", {picture()}, std::nullopt, {u"Quorvel "_s + stamp + u".png"_s}},
        {"an application name made safe",
         {picture()},
         QStringLiteral("  Mail/Notes: \"Draft\"\n"),
         {u"Quorvel Mail Notes Draft "_s + stamp + u".png"_s}},
        {"a picture's name cannot leave the folder",
         {picture(QStringLiteral("../../escape"))},
         safari,
         {u"___.._escape.png"_s}},
        {"a text alone", {text()}, safari, {base + u".txt"_s}},
        {"texts follow the picture before them",
         {picture(QStringLiteral("Diagram")), text(), text()},
         safari,
         {u"Diagram.png"_s, u"Diagram.txt"_s, u"Diagram 2.txt"_s}},
        {"a text before any picture takes the default name",
         {text(), picture()},
         safari,
         {base + u".txt"_s, base + u".png"_s}},
        {"texts follow the first picture only",
         {picture(), picture(QStringLiteral("Second")), text()},
         safari,
         {base + u".png"_s, u"Second.png"_s, base + u".txt"_s}},
        {"a recording of ours",
         {Payload::Video{recording, true}},
         safari,
         {u"Quorvel Recording Safari "_s + stamp + u".mp4"_s}},
        {"a recording without an application",
         {Payload::Video{recording, true}},
         std::nullopt,
         {u"Quorvel Recording "_s + stamp + u".mp4"_s}},
        {"a recording already named by us", {Payload::Video{ownRecording, true}}, safari, {u"Quorvel clip.mp4"_s}},
        {"a movie that is not ours", {Payload::Video{movie, false}}, safari, {u"holiday.mov"_s}},
        {"a movie not ours, even when its name is a recording's",
         {Payload::Video{recording, false}},
         safari,
         {u"Recording-2026-12-15-A1B2C3.mp4"_s}},
        {"a text follows a recording",
         {Payload::Video{recording, true}, text()},
         safari,
         {u"Quorvel Recording Safari "_s + stamp + u".mp4"_s, u"Quorvel Recording Safari "_s + stamp + u".txt"_s}},
        {"files keep their names",
         {Payload::File{notes}, Payload::Files{{archive, makefile}}},
         safari,
         {u"notes.md"_s, u"backup.tar.gz"_s, u"Makefile"_s}},
        {"a hidden file is saved visible", {Payload::File{profile}}, safari, {u"_profile"_s}},
        {"a text follows a file",
         {Payload::Files{{archive, notes}}, text()},
         safari,
         {u"backup.tar.gz"_s, u"notes.md"_s, u"backup.tar.txt"_s}},
        {"a link is named by its host",
         {link(QStringLiteral("https://www.Example.org/a?b=c"))},
         safari,
         {u"Quorvel example.org "_s + stamp + u".desktop"_s}},
        {"a link without a host is named by the application",
         {link(QStringLiteral("mailto:someone@example.org"))},
         safari,
         {base + u".desktop"_s}},
        {"a link without a host or application",
         {link(QStringLiteral("file:///tmp/page.html"))},
         std::nullopt,
         {u"Quorvel "_s + stamp + u".desktop"_s}},
        {"a link keeps its own name after a picture",
         {picture(QStringLiteral("Diagram")), link(QStringLiteral("http://example.org/"))},
         safari,
         {u"Diagram.png"_s, u"Quorvel example.org "_s + stamp + u".desktop"_s}},
        {"a text follows a link",
         {link(QStringLiteral("https://example.org/")), text()},
         safari,
         {u"Quorvel example.org "_s + stamp + u".desktop"_s, u"Quorvel example.org "_s + stamp + u".txt"_s}},
    };
    for (const Example& example : examples) {
        emptyFolder();
        const SaveResult result = save(example.payloads, example.appName);
        EXPECT_FALSE(result.firstFailure) << example.what << ": " << result.firstFailure->message().toStdString();
        EXPECT_EQ(savedNames(result), example.expected) << example.what;
        QStringList allExpected = example.expected;
        allExpected.sort();
        EXPECT_EQ(everythingInFolder(), allExpected) << example.what << ": nothing else, no staging folder left behind";
    }
}

TEST_F(SaveFolderWriterTest, aSecondSaveInTheSameSecondNeverReplacesTheFirst)
{
    const QString base = QStringLiteral("Quorvel Safari ") + stamp;
    ASSERT_EQ(savedNames(save({picture(), text(u"first"_s)})), QStringList({base + u".png"_s, base + u".txt"_s}));
    EXPECT_EQ(savedNames(save({picture(), text(QStringLiteral("second"))})),
              QStringList({base + u" 2.png"_s, base + u" 2.txt"_s}))
        << "the text follows the name the picture really got";
    EXPECT_EQ(contents(QDir(target).filePath(base + u".txt"_s)), "first");
    EXPECT_EQ(contents(QDir(target).filePath(base + u" 2.txt"_s)), "second");
}

TEST_F(SaveFolderWriterTest, whateverHoldsANameKeepsIt)
{
    const QString base = QStringLiteral("Quorvel Safari ") + stamp;
    writeFile(QDir(target).filePath(base + u".txt"_s), "the user's own");
    ASSERT_TRUE(QFile::link(u"/nonexistent/target"_s, QDir(target).filePath(base + u" 2.txt"_s)));
    ASSERT_TRUE(QDir(target).mkdir(base + u" 3.txt"_s));

    EXPECT_EQ(savedNames(save({text()})), QStringList{base + u" 4.txt"_s});
    EXPECT_EQ(contents(QDir(target).filePath(base + u".txt"_s)), "the user's own");
    EXPECT_TRUE(QFileInfo(QDir(target).filePath(base + u" 2.txt"_s)).isSymLink()) << "a link to nothing still counts";
    EXPECT_TRUE(QFileInfo(QDir(target).filePath(base + u" 3.txt"_s)).isDir());
}

TEST_F(SaveFolderWriterTest, aNameTakenAThousandTimesFailsThatItemOnly)
{
    for (int number = 1; number <= 998; ++number) {
        const QString name = number == 1 ? QStringLiteral("Diagram.png") : QStringLiteral("Diagram %1.png").arg(number);
        writeFile(QDir(target).filePath(name), "old");
    }

    EXPECT_EQ(savedNames(save({picture(u"Diagram"_s)})), QStringList{u"Diagram 999.png"_s});

    const SaveResult full = save({picture(QStringLiteral("Diagram")), text()});
    ASSERT_TRUE(full.firstFailure);
    EXPECT_EQ(full.firstFailure->kind, SaveFailure::Kind::nameTaken);
    EXPECT_EQ(full.firstFailure->message(),
              QStringLiteral("Couldn't save “Diagram.png”: that name and its numbered forms up to 999 are all "
                             "taken in the folder."));
    EXPECT_EQ(savedNames(full), QStringList{u"Quorvel Safari "_s + stamp + u".txt"_s})
        << "the text still goes, under the default name, since the picture wrote nothing";
    EXPECT_EQ(contents(QDir(target).filePath(QStringLiteral("Diagram 500.png"))), "old");
    EXPECT_EQ(everythingInFolder().size(), 1000) << "999 pictures and the text, and no leftovers";
}

TEST_F(SaveFolderWriterTest, aFailingItemCostsOnlyItsOwnFilesAndTheFirstFailureIsReported)
{
    const QUrl notes = source(QStringLiteral("notes.md"));
    const QUrl missing = QUrl::fromLocalFile(QDir(sources).filePath(QStringLiteral("missing.pdf")));
    const QUrl alsoMissing = QUrl::fromLocalFile(QDir(sources).filePath(QStringLiteral("gone.pdf")));

    const SaveResult result = save({picture(QStringLiteral("Diagram")), Payload::File{missing}, text(),
                                    Payload::Files{{notes, alsoMissing}}, Payload::File{notes}});

    EXPECT_EQ(savedNames(result), QStringList({u"Diagram.png"_s, u"Diagram.txt"_s, u"notes 2.md"_s}));
    EXPECT_TRUE(QFileInfo::exists(QDir(target).filePath(QStringLiteral("notes.md"))))
        << "what a files item copied before its failure stays, unreported";
    ASSERT_TRUE(result.firstFailure);
    EXPECT_EQ(result.firstFailure->kind, SaveFailure::Kind::unreadable);
    EXPECT_EQ(result.firstFailure->name, QStringLiteral("missing.pdf")) << "the first failure, not the later one";
    EXPECT_EQ(result.firstFailure->message(), QStringLiteral("Couldn't read “missing.pdf”: No such file or directory"));
}

TEST_F(SaveFolderWriterTest, anEmptyListSavesNothing)
{
    const SaveResult result = save({});
    EXPECT_TRUE(result.files.isEmpty());
    EXPECT_FALSE(result.firstFailure);
    EXPECT_TRUE(everythingInFolder().isEmpty());
}

TEST_F(SaveFolderWriterTest, unusableSourcesAndFoldersFailWithTheirReason)
{
    const QString pipe = QDir(sources).filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct Example {
        const char* what;
        Payload payload;
        QString folder;
        SaveFailure expected;
    };
    const QString nowhere = QDir(root.path()).filePath(QStringLiteral("Nowhere"));
    const QList<Example> examples = {
        {"a pipe is never read",
         Payload::File{QUrl::fromLocalFile(pipe)},
         target,
         {SaveFailure::Kind::unreadable, u"pipe"_s, u"It is neither a file nor a folder."_s}},
        {"an address on the web",
         Payload::File{QUrl(QStringLiteral("https://example.org/a.pdf"))},
         target,
         {SaveFailure::Kind::unreadable, u"https://example.org/a.pdf"_s, u"It is not a file on this computer."_s}},
        {"a folder that holds the save folder",
         Payload::File{QUrl::fromLocalFile(root.path())},
         target,
         {SaveFailure::Kind::unwritable, QFileInfo(root.path()).fileName(),
          u"A folder can't be saved inside itself."_s}},
        {"a folder that is gone",
         text(),
         nowhere,
         {SaveFailure::Kind::unwritable, u"Quorvel Safari "_s + stamp + u".txt"_s, {}}},
    };
    for (const Example& example : examples) {
        const auto written = writePayload(example.payload, example.folder, safari, captureDate, std::nullopt);
        ASSERT_TRUE(std::holds_alternative<SaveFailure>(written)) << example.what;
        const SaveFailure& failure = std::get<SaveFailure>(written);
        EXPECT_EQ(failure.kind, example.expected.kind) << example.what;
        EXPECT_EQ(failure.name, example.expected.name) << example.what;
        if (!example.expected.reason.isEmpty()) {
            EXPECT_EQ(failure.reason, example.expected.reason) << example.what;
        }
        EXPECT_FALSE(failure.message().isEmpty()) << example.what;
    }
    EXPECT_TRUE(everythingInFolder().isEmpty());
}

// A write that the system cuts short must not leave a file under the name.
TEST_F(SaveFolderWriterTest, aCutShortWriteLeavesNothingBehind)
{
    const QUrl big = source(QStringLiteral("big.bin"), QByteArray(64 * 1024, 'x'));
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    const SaveResult result =
        save({Payload::Image{QByteArray(64 * 1024, 'p'), QSizeF(1, 1), QStringLiteral("Big")}, Payload::File{big}});

    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_TRUE(result.firstFailure);
    EXPECT_EQ(result.firstFailure->kind, SaveFailure::Kind::unwritable);
    EXPECT_EQ(result.firstFailure->name, QStringLiteral("Big.png"));
    EXPECT_TRUE(result.files.isEmpty());
    EXPECT_TRUE(everythingInFolder().isEmpty()) << everythingInFolder().join(QStringLiteral(", ")).toStdString();
}

// The values of a desktop entry's lines, read back as a file manager reads them.
QMap<QString, QString> entryValues(const QByteArray& entry, QStringList* keys)
{
    QMap<QString, QString> values;
    const QStringList lines = QString::fromUtf8(entry).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines.mid(1)) {
        const QString key = line.section(QLatin1Char('='), 0, 0);
        QString raw = line.section(QLatin1Char('='), 1);
        QString value;
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw.at(i) != QLatin1Char('\\') || i + 1 == raw.size()) {
                value += raw.at(i);
                continue;
            }
            const QChar escaped = raw.at(++i);
            value += escaped == QLatin1Char('s') ? QStringLiteral(" ")
                : escaped == QLatin1Char('n')    ? QStringLiteral("\n")
                : escaped == QLatin1Char('t')    ? QStringLiteral("\t")
                : escaped == QLatin1Char('r')    ? QStringLiteral("\r")
                                                 : QString(escaped);
        }
        keys->append(key);
        values.insert(key, value);
    }
    EXPECT_EQ(lines.value(0), QStringLiteral("[Desktop Entry]"));
    return values;
}

TEST_F(SaveFolderWriterTest, aLinkEntryHoldsOneValuePerKeyWhateverItsTitle)
{
    struct Example {
        QString title;
        QString address;
        QString name; // as a file manager shows it
        QString url;
    };
    const QList<Example> examples = {
        {u"Release notes"_s, u"https://example.org/notes"_s, u"Release notes"_s, u"https://example.org/notes"_s},
        {u"Evil\nExec=rm -rf ~\n[Desktop Entry]\nType=Application"_s, u"https://example.org/"_s,
         u"Evil Exec=rm -rf ~ [Desktop Entry] Type=Application"_s, u"https://example.org/"_s},
        {u"back\\slash\\n and\ttab"_s, u"https://example.org/a\\b"_s, u"back\\slash\\n and tab"_s,
         u"https://example.org/a\\b"_s},
        {QString::fromUtf8("Z\xC3\xBC\x00rich\x1b[31m", 14), u"https://example.org/\nName=x\r\n"_s,
         QString::fromUtf8("Z\xC3\xBCrich[31m"), u"https://example.org/\nName=x\r\n"_s},
        {u"  "_s, u"https://example.org/"_s, u"https://example.org/"_s, u"https://example.org/"_s},
        {u"x"_s, u" https://example.org/"_s, u"x"_s, u" https://example.org/"_s},
    };
    for (const Example& example : examples) {
        QStringList keys;
        const auto values = entryValues(webLinkEntry(example.title, example.address), &keys);
        EXPECT_EQ(keys, QStringList({u"Type"_s, u"Name"_s, u"URL"_s})) << example.title.toStdString();
        EXPECT_EQ(values.value(QStringLiteral("Type")), QStringLiteral("Link"));
        EXPECT_EQ(values.value(QStringLiteral("Name")), example.name) << example.title.toStdString();
        EXPECT_EQ(values.value(QStringLiteral("URL")), example.url) << example.title.toStdString();
    }
}

TEST_F(SaveFolderWriterTest, everyKindIsSavedIntoARealFolderAndReadsBack)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    {
        QBuffer buffer(&png);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
    }
    const QByteArray movieBytes = QByteArrayLiteral("\x00\x00\x00\x18"
                                                    "ftypmp42 movie bytes");
    const QUrl recording = source(QStringLiteral("Recording-2026-12-15-A1B2C3.mp4"), movieBytes);
    ASSERT_TRUE(QFile::setPermissions(recording.toLocalFile(), QFile::ReadOwner | QFile::WriteOwner));
    const QUrl notes = source(QStringLiteral("notes.md"), "# Notes\n");
    const QUrl sheet = source(QStringLiteral("sheet.csv"), "a,b\n1,2\n");
    const QString project = QDir(sources).filePath(QStringLiteral("Project"));
    ASSERT_TRUE(QDir().mkpath(project + QStringLiteral("/src")));
    writeFile(project + QStringLiteral("/src/main.c"), "int main(void) { return 0; }\n");
    const QString words =
        QString::fromUtf8("Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9bl\xC4\x85 ja\xC5\xBa\xC5\x84\n");

    const SaveResult result =
        save({Payload::Image{png, QSizeF(40, 30), std::nullopt}, Payload::Text{words}, Payload::Video{recording, true},
              Payload::File{notes}, Payload::Files{{sheet, QUrl::fromLocalFile(project)}},
              link(QStringLiteral("https://www.example.org/page"), QStringLiteral("The page"))});

    ASSERT_FALSE(result.firstFailure) << result.firstFailure->message().toStdString();
    const QString base = QStringLiteral("Quorvel Safari ") + stamp;
    ASSERT_EQ(
        savedNames(result),
        QStringList({base + u".png"_s, base + u".txt"_s, u"Quorvel Recording Safari "_s + stamp + u".mp4"_s,
                     u"notes.md"_s, u"sheet.csv"_s, u"Project"_s, u"Quorvel example.org "_s + stamp + u".desktop"_s}));
    const auto path = [&](int index) { return result.files.at(index).toLocalFile(); };

    EXPECT_EQ(QImage(path(0)).size(), QSize(40, 30));
    EXPECT_EQ(QImage(path(0)).pixelColor(5, 5), QColor(Qt::darkCyan));
    EXPECT_EQ(QString::fromUtf8(contents(path(1))), words);
    EXPECT_EQ(contents(path(2)), movieBytes);
    EXPECT_EQ(contents(path(3)), "# Notes\n");
    EXPECT_EQ(contents(path(4)), "a,b\n1,2\n");
    EXPECT_EQ(contents(path(5) + QStringLiteral("/src/main.c")), "int main(void) { return 0; }\n");
    QStringList keys;
    const auto entry = entryValues(contents(path(6)), &keys);
    EXPECT_EQ(entry.value(QStringLiteral("URL")), QStringLiteral("https://www.example.org/page"));
    EXPECT_EQ(entry.value(QStringLiteral("Name")), QStringLiteral("The page"));

    for (int index : {0, 1, 2, 3, 4, 6})
        EXPECT_EQ(posixMode(path(index)), 0644) << path(index).toStdString();
    EXPECT_EQ(posixMode(path(5)), 0755) << "a copied folder must stay open";
    EXPECT_TRUE(QFileInfo::exists(recording.toLocalFile())) << "saving copies; the recording stays where it was";
    EXPECT_EQ(everythingInFolder().size(), 7) << "no staging folder left behind";
}

} // namespace
} // namespace quorvel
