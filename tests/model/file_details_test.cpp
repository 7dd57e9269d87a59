#include "model/payloads/file_details.h"
#include "platform/linux/ffmpeg_video_probe.h"
#include "test_movie.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>

namespace quorvel {
namespace {

QImage filled(QSize size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Red on the left half, blue on the right: which way up it is shows at a glance.
QImage halves(QSize size)
{
    QImage image = filled(size, Qt::blue);
    QPainter(&image).fillRect(QRect(0, 0, size.width() / 2, size.height()), Qt::red);
    return image;
}

bool looksLike(QRgb pixel, const QColor& colour)
{
    return std::abs(qRed(pixel) - colour.red()) < 40 && std::abs(qGreen(pixel) - colour.green()) < 40 &&
        std::abs(qBlue(pixel) - colour.blue()) < 40;
}

TEST(DurationTextTest, showsMinutesAndSecondsRoundedToTheNearestSecond)
{
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "0:00"},  {-3, "0:00"},      {-0.5, "0:00"},  {0.49, "0:00"},   {59.4, "0:59"},     {59.5, "1:00"},
        {65, "1:05"}, {3599.5, "60:00"}, {3600, "60:00"}, {6005, "100:05"}, {INFINITY, "0:00"}, {NAN, "0:00"},
    };
    for (const auto& example : cases)
        EXPECT_EQ(durationText(example.seconds), QString::fromUtf8(example.text)) << example.seconds;
}

TEST(FileSizeTest, readsTheSizeOfFilesOnly)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("three"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("abc");
    out.close();
    EXPECT_EQ(fileSize(QUrl::fromLocalFile(file)), 3);
    EXPECT_EQ(fileSize(QUrl::fromLocalFile(folder.filePath(QStringLiteral("missing")))), 0);
    EXPECT_EQ(fileSize(QUrl::fromLocalFile(folder.path())), 0);
}

// Movies made for each test and read back through FFmpeg.
class VideoFilesTest : public testing::Test {
protected:
    QTemporaryDir folder;
    FfmpegVideoProbe probe;

    QUrl movie(const QString& name, const QList<QImage>& frames, int framesPerSecond, int clockwiseTurn = 0)
    {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(test::writeTestMovie(path, frames, framesPerSecond, clockwiseTurn)) << name.toStdString();
        return QUrl::fromLocalFile(path);
    }

    QUrl file(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return QUrl::fromLocalFile(path);
    }
};

TEST_F(VideoFilesTest, theThumbnailIsTheFrameAtAFifthOfASecond)
{
    const QList<QColor> colours = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};
    QList<QImage> frames;
    for (const QColor& colour : colours)
        frames.append(filled({64, 48}, colour));
    const QImage thumbnail = videoThumbnail(probe, movie(QStringLiteral("colours.mp4"), frames, 10));
    ASSERT_EQ(thumbnail.size(), QSize(64, 48)) << "small movies are not enlarged";
    EXPECT_TRUE(looksLike(thumbnail.pixel(32, 24), Qt::blue)) << QColor(thumbnail.pixel(32, 24)).name().toStdString();
}

TEST_F(VideoFilesTest, theThumbnailFitsWithin640PixelsKeepingItsProportions)
{
    const struct {
        QSize movie;
        QSize thumbnail;
    } cases[] = {
        {{1280, 720}, {640, 360}},
        {{480, 960}, {320, 640}},
        {{640, 480}, {640, 480}},
    };
    for (const auto& example : cases) {
        const QString name = QStringLiteral("%1x%2.mp4").arg(example.movie.width()).arg(example.movie.height());
        const QUrl url = movie(name, {filled(example.movie, Qt::darkCyan), filled(example.movie, Qt::darkCyan)}, 5);
        EXPECT_EQ(videoThumbnail(probe, url).size(), example.thumbnail) << name.toStdString();
    }
}

TEST_F(VideoFilesTest, aTurnedMovieStandsTheRightWayUp)
{
    // The stored picture has red on its left; after the turn, red is where the eye finds it.
    const struct {
        int clockwiseTurn;
        QSize size;
        QPoint red;
        QPoint blue;
    } cases[] = {
        {0, {64, 32}, {16, 16}, {48, 16}},
        {90, {32, 64}, {16, 16}, {16, 48}},
        {180, {64, 32}, {48, 16}, {16, 16}},
        {270, {32, 64}, {16, 48}, {16, 16}},
    };
    for (const auto& example : cases) {
        const QString name = QStringLiteral("turned-%1.mp4").arg(example.clockwiseTurn);
        const QImage thumbnail =
            videoThumbnail(probe, movie(name, {halves({64, 32}), halves({64, 32})}, 5, example.clockwiseTurn));
        ASSERT_EQ(thumbnail.size(), example.size) << example.clockwiseTurn;
        EXPECT_TRUE(looksLike(thumbnail.pixel(example.red), Qt::red)) << example.clockwiseTurn;
        EXPECT_TRUE(looksLike(thumbnail.pixel(example.blue), Qt::blue)) << example.clockwiseTurn;
    }
}

TEST_F(VideoFilesTest, theSummaryHoldsTheSizeAndTheLength)
{
    QList<QImage> frames;
    for (int second = 0; second < 65; ++second)
        frames.append(filled({16, 16}, QColor::fromHsv(second * 5, 200, 200)));
    const QUrl url = movie(QStringLiteral("minute.mp4"), frames, 1);
    const qint64 size = fileSize(url);
    ASSERT_GT(size, 0);
    EXPECT_EQ(videoSummary(probe, url), byteCountText(size) + QStringLiteral(", 1:05"));
}

TEST_F(VideoFilesTest, whatIsNoMovieHasNoThumbnailAndOnlyItsSize)
{
    QImage picture = filled({32, 32}, Qt::red);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    const QByteArray text = QByteArray("A line of notes.\n").repeated(40);
    const struct {
        QUrl url;
        qint64 size;
    } cases[] = {
        {file(QStringLiteral("notes.txt"), text), text.size()},
        {file(QStringLiteral("picture.png"), png), png.size()},
        {file(QStringLiteral("broken.mp4"), "not really a movie"), 18},
        {QUrl::fromLocalFile(folder.filePath(QStringLiteral("missing.mp4"))), 0},
    };
    for (const auto& example : cases) {
        EXPECT_TRUE(videoThumbnail(probe, example.url).isNull()) << example.url.fileName().toStdString();
        EXPECT_EQ(videoSummary(probe, example.url), byteCountText(example.size))
            << example.url.fileName().toStdString();
    }
}

} // namespace
} // namespace quorvel
