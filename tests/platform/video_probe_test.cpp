#include "support/sim_desktop_test.h"

#include <QColor>

namespace quorvel::test {
namespace {

TEST(ScaledDownToFitTest, shrinksToTheBoundsKeepingProportionsAndNeverGrows)
{
    const struct {
        QSize size;
        QSize bounds;
        QSize expected;
    } cases[] = {
        {{1280, 720}, {640, 640}, {640, 360}}, {{720, 1280}, {640, 640}, {360, 640}},
        {{1000, 500}, {640, 100}, {200, 100}}, {{320, 200}, {640, 640}, {320, 200}},
        {{640, 640}, {640, 640}, {640, 640}},  {{5000, 2}, {640, 640}, {640, 1}},
    };
    for (const auto& example : cases)
        EXPECT_EQ(scaledDownToFit(example.size, example.bounds), example.expected)
            << example.size.width() << "x" << example.size.height();
}

class SimVideoProbeTest : public SimDesktopTest { };

TEST_F(SimVideoProbeTest, showsTheFrameOfTheMomentAskedFor)
{
    QList<QImage> frames;
    for (const QColor& colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue), QColor(Qt::yellow)}) {
        QImage frame(1280, 720, QImage::Format_RGB32);
        frame.fill(colour);
        frames.append(frame);
    }
    const QString path = QStringLiteral("/movies/clip.mp4");
    desktop.movies().addMovie(path, {2.0, frames});
    const VideoProbe& probe = desktop.videoProbe();

    EXPECT_EQ(probe.duration(path), 2.0);
    const struct {
        double seconds;
        QColor colour;
    } moments[] = {{0, Qt::red}, {0.2, Qt::red}, {0.5, Qt::green}, {1.9, Qt::yellow}, {5, Qt::yellow}};
    for (const auto& moment : moments) {
        const QImage frame = probe.frameAt(path, moment.seconds, {640, 640});
        EXPECT_EQ(frame.size(), QSize(640, 360)) << moment.seconds;
        EXPECT_EQ(frame.pixelColor(10, 10), moment.colour) << moment.seconds;
    }

    desktop.movies().removeMovie(path);
    EXPECT_FALSE(probe.duration(path));
    EXPECT_TRUE(probe.frameAt(path, 0.2, {640, 640}).isNull());
}

} // namespace
} // namespace quorvel::test
