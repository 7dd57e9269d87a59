#include "model/payloads/payload.h"
#include "model/payloads/file_details.h"
#include "support/sim_desktop_test.h"
#include "support/translation_table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace quorvel::test {
namespace {

QUrl fileUrl(const QTemporaryDir& folder, const QString& name)
{
    return QUrl::fromLocalFile(folder.filePath(name));
}

QUrl writeFile(const QTemporaryDir& folder, const QString& name, qint64 size)
{
    QFile file(folder.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
    return QUrl::fromLocalFile(file.fileName());
}

const Payload image = Payload::Image{QByteArray(1500, 'p'), QSizeF(1280.6, 720), std::nullopt};
const Payload video = Payload::Video{QUrl::fromLocalFile(QStringLiteral("/tmp/take.mov")), true};
const Payload file = Payload::File{QUrl::fromLocalFile(QStringLiteral("/tmp/report.pdf"))};
const Payload files = Payload::Files{{QUrl::fromLocalFile(QStringLiteral("/tmp/a.png"))}};
const Payload text = Payload::Text{QStringLiteral("Hello")};
const Payload link = Payload::Link{QStringLiteral("Docs"), QStringLiteral("https://example.org/docs")};

TEST(Payload, eachKindHasItsWordPreviewAndNote)
{
    const QString oneFile = QStringLiteral("Whether the app accepts this file is up to the app.");
    const struct {
        Payload payload;
        QString word;
        PreviewKind preview;
        std::optional<QString> note;
    } kinds[] = {
        {image, QStringLiteral("Screenshot"), PreviewKind::screenshot, std::nullopt},
        {video, QStringLiteral("Video"), PreviewKind::video, oneFile},
        {file, QStringLiteral("File"), PreviewKind::file, oneFile},
        {files, QStringLiteral("Files"), PreviewKind::file,
         QStringLiteral("Whether the app accepts these files is up to the app.")},
        {text, QStringLiteral("Text"), PreviewKind::dictation, std::nullopt},
        {link, QStringLiteral("Page"), PreviewKind::dictation, std::nullopt},
    };
    ScopedTranslations german({{QStringLiteral("Screenshot"), QStringLiteral("Bildschirmfoto")}});
    for (const auto& kind : kinds) {
        EXPECT_EQ(kind.payload.kindName(), kind.word) << "never translated";
        EXPECT_EQ(kind.payload.previewKind(), kind.preview) << kind.word.toStdString();
        EXPECT_EQ(kind.payload.acceptanceNote(), kind.note) << kind.word.toStdString();
    }
}

TEST(PreviewKind, rawValuesAndGroupTitles)
{
    EXPECT_EQ(rawValue(PreviewKind::dictation), QStringLiteral("dictation"));
    EXPECT_EQ(fromRawValue<PreviewKind>(u"video"), PreviewKind::video);
    EXPECT_EQ(fromRawValue<PreviewKind>(u"Video"), std::nullopt);
    EXPECT_EQ(fromRawValue<PreviewKind>(u"text"), std::nullopt);
    EXPECT_EQ(groupTitle(PreviewKind::dictation), QStringLiteral("Text, pages and dictation"));
    ScopedTranslations german({{QStringLiteral("Recordings"), QStringLiteral("Aufnahmen")}});
    EXPECT_EQ(groupTitle(PreviewKind::video), QStringLiteral("Aufnahmen"));
}

class PayloadSummaryTest : public SimDesktopTest {
protected:
    QTemporaryDir folder;

    QString summaryOf(const Payload& payload) { return payload.summary(desktop.videoProbe()); }
};

TEST_F(PayloadSummaryTest, aPictureShowsWholePixelsAndItsSize)
{
    EXPECT_EQ(summaryOf(image), QStringLiteral("1280 \u00d7 720 px, ") + byteCountText(1500));
}

TEST_F(PayloadSummaryTest, aTextCountsTheCharactersAUserSees)
{
    // "cafe" with a combining accent, and a flag made of two code points pairs.
    const QString accented = QStringLiteral("cafe\u0301!");
    ASSERT_EQ(accented.size(), 6);
    EXPECT_EQ(summaryOf(Payload::Text{accented}), QStringLiteral("5 characters"));
    EXPECT_EQ(summaryOf(Payload::Text{QStringLiteral("\U0001F1F5\U0001F1F1")}), QStringLiteral("1 characters"));
}

TEST_F(PayloadSummaryTest, aLinkShowsItsAddressAsItIs)
{
    ScopedTranslations german({{QStringLiteral("%@ characters"), QStringLiteral("%@ Zeichen")}});
    EXPECT_EQ(summaryOf(link), QStringLiteral("https://example.org/docs"));
}

TEST_F(PayloadSummaryTest, severalFilesAddUpTheSizesTheyCanRead)
{
    const Payload several =
        Payload::Files{{writeFile(folder, QStringLiteral("a.txt"), 1200), fileUrl(folder, QStringLiteral("gone.txt")),
                        writeFile(folder, QStringLiteral("b.txt"), 800)}};
    EXPECT_EQ(summaryOf(several), QStringLiteral("3 files, ") + byteCountText(2000));
}

TEST_F(PayloadSummaryTest, aFileShowsItsNameSizeAndLengthWhenItHasOne)
{
    const QUrl notes = writeFile(folder, QStringLiteral("notes.txt"), 12);
    const QUrl clip = writeFile(folder, QStringLiteral("clip.mp4"), 3000);
    desktop.movies().addMovie(clip.toLocalFile(), sim::SimMovie{65.4, {}});

    EXPECT_EQ(summaryOf(Payload::File{notes}), QStringLiteral("notes.txt, ") + byteCountText(12));
    EXPECT_EQ(summaryOf(Payload::File{clip}),
              QStringLiteral("clip.mp4, ") + byteCountText(3000) + QStringLiteral(", 1:05"));
    EXPECT_EQ(summaryOf(Payload::Video{clip, false}), byteCountText(3000) + QStringLiteral(", 1:05"));
}

TEST_F(PayloadSummaryTest, aFolderIsNamedByItsLastComponentWhateverTheTrailingSlash)
{
    const QString path = folder.filePath(QStringLiteral("Reports"));
    ASSERT_TRUE(QDir().mkpath(path));
    const QString named = QStringLiteral("Reports, ") + byteCountText(0);
    EXPECT_EQ(summaryOf(Payload::File{QUrl::fromLocalFile(path)}), named);
    EXPECT_EQ(summaryOf(Payload::File{QUrl::fromLocalFile(path + QLatin1Char('/'))}), named);
}

TEST_F(PayloadSummaryTest, summariesAreLocalised)
{
    ScopedTranslations polish({{QStringLiteral("%@ files, %@"), QStringLiteral("Pliki: %@ (%@)")}});
    const Payload none = Payload::Files{{}};
    EXPECT_EQ(summaryOf(none), QStringLiteral("Pliki: 0 (") + byteCountText(0) + QLatin1Char(')'));
}

TEST(Payload, fileBaseNameKeepsAPicturesOwnNameElseNamesItByDate)
{
    const QDateTime date(QDate(2026, 5, 4), QTime(13, 7, 9));
    const QString dated = QStringLiteral("Quorvel 2026-05-04 13.07.09");
    const struct {
        Payload payload;
        QString baseName;
    } cases[] = {
        {Payload::Image{{}, QSizeF(10, 10), QStringLiteral("Holiday 2025")}, QStringLiteral("Holiday 2025")},
        {Payload::Image{{}, QSizeF(10, 10), std::nullopt}, dated},
        // An empty name would make a hidden file that the folder never prunes.
        {Payload::Image{{}, QSizeF(10, 10), QString()}, dated},
        {text, dated},
        {video, dated},
    };
    for (const auto& example : cases)
        EXPECT_EQ(example.payload.fileBaseName(date), example.baseName);
}

} // namespace
} // namespace quorvel::test
