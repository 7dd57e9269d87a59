#include "review/video/video_review.h"
#include "panels/panel/tip_center.h"
#include "platform/sim/sim_video_player.h"
#include "platform/sim/sim_video_probe.h"
#include "review/video/video_review_model.h"
#include "support/sim_desktop_test.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QSlider>

namespace quorvel::test {
namespace {

const QString movie = QStringLiteral("/movies/Quorvel Recording.mp4");

QList<QImage> coloured(int count)
{
    QList<QImage> frames;
    for (int i = 0; i < count; ++i) {
        QImage frame(64, 36, QImage::Format_RGB32);
        frame.fill(QColor::fromHsv(i * 360 / count, 200, 200));
        frames.append(frame);
    }
    return frames;
}

class VideoReviewTest : public SimDesktopTest {
protected:
    VideoReviewTest() { desktop.movies().addMovie(movie, {2.0, coloured(20)}); }

    std::unique_ptr<VideoReviewModel> make(const VideoProbe* lengths = nullptr)
    {
        auto model = std::make_unique<VideoReviewModel>(
            QUrl::fromLocalFile(movie),
            VideoReviewModel::Services{players, desktop.scheduler(), lengths ? *lengths : desktop.movies(),
                                       [](std::function<void()> work) { work(); }});
        QCoreApplication::sendPostedEvents();
        return model;
    }

    sim::SimVideoPlayer& player() const { return *players.lastPlayer(); }

    // Plays from the start to `seconds` and pauses there.
    void pauseAt(VideoReviewModel& model, double seconds)
    {
        model.togglePlay();
        advance(std::chrono::duration_cast<Scheduler::Duration>(std::chrono::duration<double>(seconds)));
        model.togglePlay();
    }

    sim::SimVideoPlayers players{desktop.scheduler(), desktop.movies()};
};

TEST_F(VideoReviewTest, startsPausedAtTheStartWithTheLengthRead)
{
    const auto model = make();
    EXPECT_FALSE(model->playing());
    EXPECT_EQ(model->position(), 0);
    EXPECT_DOUBLE_EQ(model->length(), 2.0);
    EXPECT_EQ(model->timeText(), QStringLiteral("0:00 / 0:02"));
    EXPECT_FALSE(model->frame().isNull());
}

TEST_F(VideoReviewTest, playOnlyRewindsAMovieAtItsEnd)
{
    const struct {
        double shortOfEnd;
        bool rewinds;
    } cases[] = {{0.04, true}, {0.06, false}};
    for (const auto& example : cases) {
        SCOPED_TRACE(example.shortOfEnd);
        const auto model = make();
        pauseAt(*model, 2.0 - example.shortOfEnd);
        ASSERT_FALSE(model->playing());
        ASSERT_NEAR(model->position(), 2.0 - example.shortOfEnd, 1e-6);
        model->togglePlay();
        EXPECT_TRUE(model->playing());
        if (example.rewinds) {
            EXPECT_EQ(player().seeks(), QList<double>{0.0});
            EXPECT_EQ(model->position(), 0);
        } else {
            EXPECT_TRUE(player().seeks().isEmpty());
            EXPECT_NEAR(model->position(), 2.0 - example.shortOfEnd, 1e-6);
        }
    }
}

TEST_F(VideoReviewTest, playingToTheEndPausesOnTheLastFrameAndPlaysAgainFromTheStart)
{
    const auto model = make();
    model->togglePlay();
    advance(1s);
    EXPECT_TRUE(model->playing());
    EXPECT_NEAR(model->position(), 1.0, 0.11) << "the clock reads the time every tenth of a second";
    const QImage middle = model->frame();
    advance(2s);
    EXPECT_FALSE(model->playing());
    EXPECT_DOUBLE_EQ(model->position(), 2.0);
    EXPECT_NE(model->frame(), middle);
    model->togglePlay();
    EXPECT_EQ(player().seeks(), QList<double>{0.0});
    EXPECT_TRUE(model->playing());
}

TEST_F(VideoReviewTest, waitingToPlayCountsAsPlaying)
{
    const auto model = make();
    player().setStatus(VideoPlayer::Status::waiting);
    EXPECT_TRUE(model->playing());
    model->togglePlay();
    EXPECT_FALSE(model->playing()) << "a waiting player is paused, not started again";
}

TEST_F(VideoReviewTest, onlyADraggedScrubberSeeksAndTheClockLeavesItAlone)
{
    const auto model = make();
    model->scrub(1.2);
    EXPECT_TRUE(player().seeks().isEmpty()) << "a value set while not dragging is ignored";
    EXPECT_EQ(model->position(), 0);

    model->togglePlay();
    model->setScrubbing(true);
    model->scrub(1.2345);
    EXPECT_EQ(player().seeks(), QList<double>{1.2345}) << "exactly where the scrubber is";
    EXPECT_DOUBLE_EQ(model->position(), 1.2345);
    advance(300ms);
    EXPECT_DOUBLE_EQ(model->position(), 1.2345) << "the clock does not move a dragged scrubber";
    model->setScrubbing(false);
    advance(100ms);
    EXPECT_GT(model->position(), 1.2345);
}

TEST_F(VideoReviewTest, tearDownPausesAndEndsEveryReport)
{
    const auto model = make();
    model->togglePlay();
    advance(500ms);
    const double at = model->position();
    model->tearDown();
    EXPECT_EQ(player().status(), VideoPlayer::Status::paused);
    advance(1s);
    EXPECT_EQ(model->position(), at);
    player().setStatus(VideoPlayer::Status::playing);
    advance(500ms);
    EXPECT_EQ(model->position(), at) << "no clock after tear-down";
    EXPECT_FALSE(model->playing()) << "the player's change after tear-down does not reach the model";
    model->tearDown(); // again: harmless
}

TEST_F(VideoReviewTest, withoutAKnownLengthTheScrubberSpansATenthAndPlayNeverRewinds)
{
    players.hideLengthOf(movie);
    const sim::SimVideoProbe noLengths;
    const auto model = make(&noLengths);
    EXPECT_EQ(model->length(), 0);
    EXPECT_DOUBLE_EQ(model->scrubberMaximum(), 0.1);
    model->togglePlay();
    advance(3s);
    EXPECT_EQ(model->length(), 0);
    model->togglePlay(); // paused at the end
    model->togglePlay();
    EXPECT_TRUE(player().seeks().isEmpty());
    EXPECT_EQ(model->timeText(), QStringLiteral("0:02 / 0:00"));
}

TEST_F(VideoReviewTest, anHourLongMovieShowsItsLengthInMinutes)
{
    desktop.movies().addMovie(movie, {65 * 60.0, coloured(2)});
    const auto model = make();
    EXPECT_EQ(model->timeText(), QStringLiteral("0:00 / 65:00"));
}

TEST_F(VideoReviewTest, aMovieThatCannotBeOpenedSaysWhy)
{
    const auto model =
        std::make_unique<VideoReviewModel>(QUrl::fromLocalFile(QStringLiteral("/movies/missing.mp4")),
                                           VideoReviewModel::Services{players, desktop.scheduler(), desktop.movies(),
                                                                      [](std::function<void()> work) { work(); }});
    EXPECT_FALSE(model->error().isEmpty());
    model->togglePlay();
    EXPECT_FALSE(model->playing());
}

TEST_F(VideoReviewTest, thePictureAndTheButtonBothPlayAndPause)
{
    const auto model = make();
    TipCenter tips{desktop.scheduler(), desktop.screens(), [] { return ColorScheme::light; }};
    VideoReview view(*model, tips, ColorScheme::light);
    view.resize(600, 400);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), QPointF(20, 20), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(view.picture(), &press);
    EXPECT_TRUE(model->playing());
    view.playButton()->click();
    EXPECT_FALSE(model->playing());
    advance(1s);
    EXPECT_EQ(view.timeShown(), model->timeText());

    // Dragging the scrubber seeks.
    Q_EMIT view.scrubber()->sliderPressed();
    view.scrubber()->setValue(1500);
    Q_EMIT view.scrubber()->sliderReleased();
    EXPECT_EQ(player().seeks(), QList<double>{1.5});
}

} // namespace
} // namespace quorvel::test
