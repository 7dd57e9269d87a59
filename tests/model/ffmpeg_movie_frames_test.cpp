// The pictures of small movies made for each test, decoded by the preview's player.

#include "platform/linux/ffmpeg_movie_frames.h"
#include "test_movie.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace quorvel {
namespace {

bool nearColour(const QImage& image, const QColor& colour)
{
    const QColor seen = image.pixelColor(image.width() / 2, image.height() / 2);
    return std::abs(seen.red() - colour.red()) < 40 && std::abs(seen.green() - colour.green()) < 40 &&
        std::abs(seen.blue() - colour.blue()) < 40;
}

class FfmpegMovieFramesTest : public testing::Test {
protected:
    QTemporaryDir folder;
    FfmpegMovieDecoders decoders;
    const QList<QColor> colours = {Qt::red, Qt::green, Qt::blue, Qt::yellow};

    // Four pictures, half a second each.
    std::unique_ptr<MovieFrames> openColours()
    {
        QList<QImage> frames;
        for (const QColor& colour : colours) {
            QImage frame(64, 48, QImage::Format_RGB32);
            frame.fill(colour);
            frames.append(frame);
        }
        const QString path = folder.filePath(QStringLiteral("colours.mp4"));
        EXPECT_TRUE(test::writeTestMovie(path, frames, 2));
        QString error;
        std::unique_ptr<MovieFrames> movie = decoders.open(path, error);
        EXPECT_TRUE(movie) << error.toStdString();
        return movie;
    }

    // The next picture the decoder's thread queues.
    static std::optional<MovieFrames::Picture> nextPicture(MovieFrames& movie)
    {
        if (!QTest::qWaitFor([&] { return movie.nextTime() || movie.exhausted(); }))
            return std::nullopt;
        const std::optional<double> time = movie.nextTime();
        return time ? movie.takeUpTo(*time) : std::nullopt;
    }
};

TEST_F(FfmpegMovieFramesTest, decodesThePicturesInTheirOrderAtTheirTimes)
{
    const std::unique_ptr<MovieFrames> movie = openColours();
    ASSERT_TRUE(movie);
    EXPECT_NEAR(movie->duration(), 2.0, 0.05);
    int arrivals = 0;
    movie->setOnArrival([&] { ++arrivals; });

    ASSERT_TRUE(QTest::qWaitFor([&] { return movie->nextTime() == 0.0; }));
    EXPECT_GE(arrivals, 1) << "the first picture is told";
    for (qsizetype index = 0; index < colours.size(); ++index) {
        const std::optional<MovieFrames::Picture> picture = nextPicture(*movie);
        ASSERT_TRUE(picture) << index;
        EXPECT_NEAR(picture->time, 0.5 * double(index), 1e-3);
        EXPECT_EQ(picture->image.size(), QSize(64, 48));
        EXPECT_TRUE(nearColour(picture->image, colours.at(index))) << index;
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return movie->exhausted(); }));
    EXPECT_TRUE(movie->error().isEmpty());
}

TEST_F(FfmpegMovieFramesTest, aSeekRestartsAtThePictureOnScreenThenEvenAfterTheEnd)
{
    const std::unique_ptr<MovieFrames> movie = openColours();
    ASSERT_TRUE(movie);
    ASSERT_TRUE(QTest::qWaitFor([&] { return movie->nextTime().has_value(); }));

    const struct {
        double to;
        double time;
        int colour;
    } seeks[] = {{1.2, 1.0, 2}, {0.5, 0.5, 1}, {0.0, 0.0, 0}, {9.0, 1.5, 3}, {0.2, 0.0, 0}};
    for (const auto& seek : seeks) {
        movie->seek(seek.to);
        const std::optional<MovieFrames::Picture> picture = nextPicture(*movie);
        ASSERT_TRUE(picture) << seek.to;
        EXPECT_NEAR(picture->time, seek.time, 1e-3) << seek.to;
        EXPECT_TRUE(nearColour(picture->image, colours.at(seek.colour))) << seek.to;
        if (seek.to == 9.0) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return movie->exhausted(); })) << "nothing follows the last picture";
        }
    }
}

TEST_F(FfmpegMovieFramesTest, goingAwayWhileDecodingDropsWhatWasOnItsWay)
{
    std::unique_ptr<MovieFrames> movie = openColours();
    ASSERT_TRUE(movie);
    bool told = false;
    movie->setOnArrival([&] { told = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return movie->nextTime().has_value(); }, 5000));
    movie->seek(1.0);
    told = false;
    movie.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(told) << "no arrival reaches a movie that is gone";
}

TEST_F(FfmpegMovieFramesTest, filesThatAreNoMovieSayWhy)
{
    QFile text(folder.filePath(QStringLiteral("notes.mp4")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not really a movie");
    text.close();
    const struct {
        QString path;
        QString error;
    } cases[] = {
        {text.fileName(), QStringLiteral("The movie could not be opened.")},
        {folder.filePath(QStringLiteral("missing.mp4")), QStringLiteral("The movie could not be opened.")},
        {QStringLiteral("http://example.invalid/movie.mp4"), QStringLiteral("The movie could not be opened.")},
    };
    for (const auto& example : cases) {
        QString error;
        EXPECT_FALSE(decoders.open(example.path, error)) << example.path.toStdString();
        EXPECT_EQ(error, example.error) << example.path.toStdString();
    }
}

// Pictures are converted by libswscale, whose vector code writes a line in blocks of 16
// pixels, past the end of a line of another width. FFmpeg's code is not instrumented, so
// the pictures are decoded in a process of the probe's own under the C library's heap
// checks, which stop it at the free of a buffer written past its end.
TEST_F(FfmpegMovieFramesTest, picturesOfAnyWidthAreWrittenWithinTheirMemory)
{
    const QList<QSize> sizes = {QSize(1400, 768), QSize(1038, 600), QSize(24, 16), QSize(1366, 768)};
    QStringList movies;
    QStringList expected;
    for (const QSize& size : sizes) {
        QImage frame(size, QImage::Format_RGB32);
        frame.fill(Qt::magenta);
        const QString path = folder.filePath(QStringLiteral("%1x%2.mp4").arg(size.width()).arg(size.height()));
        ASSERT_TRUE(test::writeTestMovie(path, {frame, frame}, 2)) << path.toStdString();
        movies.append(path);
        expected.append(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
    }
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral("libc_malloc_debug.so.0"));
    environment.insert(QStringLiteral("GLIBC_TUNABLES"), QStringLiteral("glibc.malloc.check=3"));
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(QUORVEL_MOVIE_PICTURE_PROBE), movies);
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << probe.readAllStandardError().toStdString();
    EXPECT_EQ(probe.exitCode(), 0);
    EXPECT_EQ(QString::fromLatin1(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts), expected);
}

} // namespace
} // namespace quorvel
