#include "capture/image_thumbnail.h"
#include "model/payloads/payload.h"
#include "model/payloads/payload_icons.h"
#include "support/sim_desktop_test.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace quorvel::test {
namespace {

QImage filled(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

QByteArray pngOf(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

class PayloadThumbnailTest : public SimDesktopTest {
protected:
    QTemporaryDir folder;
    ThumbnailSources sources{desktop.videoProbe(), makeThumbnail};

    QUrl write(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(file.fileName());
    }

    QUrl movie(const QString& name, const QList<QImage>& frames)
    {
        const QUrl url = write(name, "movie");
        desktop.movies().addMovie(url.toLocalFile(), sim::SimMovie{2.0, frames});
        return url;
    }

    std::optional<QImage> thumbnailOf(const Payload& payload) { return payload.thumbnail(sources); }
};

TEST_F(PayloadThumbnailTest, aPictureIsShownAtMostAThousandPixelsLong)
{
    const auto thumbnail = thumbnailOf(Payload::Image{pngOf(filled(3000, 1500, Qt::red)), QSizeF(3000, 1500), {}});
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->size(), QSize(1000, 500));
    EXPECT_FALSE(thumbnailOf(Payload::Image{QByteArray("not a picture"), QSizeF(10, 10), {}}));
}

TEST_F(PayloadThumbnailTest, aMovieShowsAFrameWhenOneCanBeMade)
{
    const QUrl clip = movie(QStringLiteral("clip.mov"), {filled(64, 36, Qt::blue)});
    const auto frame = thumbnailOf(Payload::Video{clip, true});
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_FALSE(thumbnailOf(Payload::Video{movie(QStringLiteral("empty.mov"), {}), true}));
}

TEST_F(PayloadThumbnailTest, aFileShowsItsPictureOrFrameElseItsIcon)
{
    const QUrl picture = write(QStringLiteral("photo.png"), pngOf(filled(40, 30, Qt::green)));
    const QUrl broken = write(QStringLiteral("broken.png"), "not a picture");
    const QUrl clip = movie(QStringLiteral("clip.mp4"), {filled(64, 36, Qt::blue)});
    const QUrl frameless = movie(QStringLiteral("frameless.mp4"), {});
    const QUrl document = write(QStringLiteral("report.pdf"), "%PDF-1.4");
    // Named as a document, so its picture is not looked for.
    const QUrl disguised = write(QStringLiteral("photo.txt"), pngOf(filled(40, 30, Qt::green)));

    EXPECT_EQ(thumbnailOf(Payload::File{picture})->size(), QSize(40, 30));
    EXPECT_EQ(thumbnailOf(Payload::File{clip})->pixelColor(10, 10), QColor(Qt::blue));
    for (const QUrl& url : {broken, frameless, document, disguised})
        EXPECT_EQ(thumbnailOf(Payload::File{url}), fileIcon({url.toLocalFile()})) << url.fileName().toStdString();
}

TEST_F(PayloadThumbnailTest, severalPicturesShowTheFirstAndAnythingElseTheirIcon)
{
    const QUrl first = write(QStringLiteral("first.png"), pngOf(filled(40, 30, Qt::green)));
    const QUrl second = write(QStringLiteral("second.jpg"), "unread");
    const QUrl document = write(QStringLiteral("report.pdf"), "%PDF-1.4");

    EXPECT_EQ(thumbnailOf(Payload::Files{{first, second}})->size(), QSize(40, 30));
    EXPECT_EQ(thumbnailOf(Payload::Files{{first, document}}), fileIcon({first.toLocalFile(), document.toLocalFile()}))
        << "a picture and a document show the icon of both, not the picture";
    EXPECT_EQ(thumbnailOf(Payload::Files{{second, first}}), fileIcon({second.toLocalFile(), first.toLocalFile()}))
        << "the first picture does not read";
    EXPECT_EQ(thumbnailOf(Payload::Files{{}}), fileIcon({}));
}

TEST_F(PayloadThumbnailTest, textAndLinksHaveNone)
{
    EXPECT_FALSE(thumbnailOf(Payload::Text{QStringLiteral("Hello")}));
    EXPECT_FALSE(thumbnailOf(Payload::Link{QStringLiteral("Docs"), QStringLiteral("https://example.org")}));
}

TEST(FileIcon, severalFilesGetAnIconOfTheirOwn)
{
    const QImage one = fileIcon({QStringLiteral("/tmp/a.pdf")});
    const QImage several = fileIcon({QStringLiteral("/tmp/a.pdf"), QStringLiteral("/tmp/b.pdf")});
    EXPECT_FALSE(one.isNull());
    EXPECT_FALSE(several.isNull());
    EXPECT_NE(one, several);
}

} // namespace
} // namespace quorvel::test
