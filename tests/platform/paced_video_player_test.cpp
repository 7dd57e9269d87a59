#include "platform/paced_video_player.h"
#include "platform/sim/virtual_scheduler.h"

#include <gtest/gtest.h>

#include <QColor>

#include <limits>

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using PlayerStatus = VideoPlayer::Status;

// A movie whose pictures the test decodes by hand: `decode` queues the next ones as the
// real decoder's thread would, and a seek restarts at the picture on screen at that time.
class HandDecodedMovie final : public MovieFrames {
public:
    HandDecodedMovie(QList<double> times, double length)
        : times(std::move(times))
        , length(length)
    {
    }

    double duration() const override { return length; }
    void seek(double seconds) override
    {
        queued.clear();
        seeks.append(seconds);
        next = 0;
        while (next + 1 < times.size() && times.at(next + 1) <= seconds)
            ++next;
    }
    std::optional<double> nextTime() const override
    {
        return queued.isEmpty() ? std::nullopt : std::optional(queued.first().time);
    }
    std::optional<Picture> takeUpTo(double seconds) override
    {
        std::optional<Picture> last;
        while (!queued.isEmpty() && queued.first().time <= seconds)
            last = queued.takeFirst();
        return last;
    }
    bool exhausted() const override { return queued.isEmpty() && (next >= times.size() || !failure.isEmpty()); }
    QString error() const override { return failure; }

    void decode(int count = std::numeric_limits<int>::max())
    {
        const bool wasEmpty = queued.isEmpty();
        for (; count > 0 && next < times.size(); --count, ++next) {
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(colourOf(int(next)));
            queued.append({times.at(next), image});
        }
        if (wasEmpty && (!queued.isEmpty() || next >= times.size()))
            arrived();
    }
    void fail()
    {
        failure = QStringLiteral("The movie could not be decoded.");
        queued.clear();
        arrived();
    }

    // The picture made for the movie's `index`-th frame.
    static QColor colourOf(int index) { return QColor::fromHsv(index * 40, 255, 255); }

    QList<double> seeks;

private:
    QList<double> times;
    double length;
    QList<Picture> queued;
    qsizetype next = 0;
    QString failure;
};

class PacedVideoPlayerTest : public testing::Test {
protected:
    sim::VirtualScheduler time;
    HandDecodedMovie* movie = nullptr;
    std::unique_ptr<PacedVideoPlayer> player;
    QList<VideoPlayer::Change> changes;

    void open(QList<double> times, double length)
    {
        auto frames = std::make_unique<HandDecodedMovie>(std::move(times), length);
        movie = frames.get();
        player = std::make_unique<PacedVideoPlayer>(std::move(frames), time);
        player->setOnChange([this](VideoPlayer::Change change) { changes.append(change); });
    }
    // The index of the picture shown, or -1 for none.
    int shown() const
    {
        const QImage frame = player->frame();
        if (frame.isNull())
            return -1;
        for (int index = 0; index < 9; ++index)
            if (frame.pixel(0, 0) == HandDecodedMovie::colourOf(index).rgb())
                return index;
        return -2;
    }
    qsizetype statusChanges() const { return changes.count(VideoPlayer::Change::status); }
};

TEST_F(PacedVideoPlayerTest, showsEachPictureWhenItsTimeComesAndPausesAtTheEnd)
{
    open({0, 0.5, 1.0, 1.5}, 2.0);
    EXPECT_EQ(shown(), -1);
    movie->decode();
    EXPECT_EQ(shown(), 0) << "the first picture shows before playing";
    EXPECT_EQ(player->status(), PlayerStatus::paused);

    player->play();
    EXPECT_EQ(player->status(), PlayerStatus::playing);
    const struct {
        Scheduler::Duration by;
        int picture;
        double position;
    } steps[] = {{400ms, 0, 0.4}, {200ms, 1, 0.6}, {500ms, 2, 1.1}, {700ms, 3, 1.8}};
    for (const auto& step : steps) {
        time.advance(step.by);
        EXPECT_EQ(shown(), step.picture) << step.position;
        EXPECT_NEAR(player->position(), step.position, 1e-9);
        EXPECT_EQ(player->status(), PlayerStatus::playing) << step.position;
    }
    const qsizetype before = statusChanges();
    time.advance(150ms);
    EXPECT_EQ(player->status(), PlayerStatus::playing) << "the last picture stays up until the movie's length";
    time.advance(100ms);
    EXPECT_EQ(player->status(), PlayerStatus::paused);
    EXPECT_EQ(statusChanges(), before + 1);
    EXPECT_EQ(player->position(), 2.0) << "at the end, so that the next play starts again";
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(time.pendingCount(), 0u) << "a paused player wakes for nothing";
}

TEST_F(PacedVideoPlayerTest, picturesDecodedTooLateAreSkipped)
{
    open({0, 0.5, 1.0, 1.5}, 2.0);
    movie->decode(1);
    player->play();
    time.advance(1200ms);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(player->status(), PlayerStatus::playing) << "it waits for the decoder";
    movie->decode();
    EXPECT_EQ(shown(), 2) << "the picture due now, not the one that is late";
    time.advance(400ms);
    EXPECT_EQ(shown(), 3);
}

TEST_F(PacedVideoPlayerTest, pausingHoldsThePlaceAndPlayingGoesOnFromIt)
{
    open({0, 0.5, 1.0, 1.5}, 2.0);
    movie->decode();
    player->play();
    time.advance(700ms);
    player->pause();
    EXPECT_EQ(player->status(), PlayerStatus::paused);
    time.advance(5s);
    EXPECT_NEAR(player->position(), 0.7, 1e-9);
    EXPECT_EQ(shown(), 1);

    player->play();
    time.advance(400ms);
    EXPECT_NEAR(player->position(), 1.1, 1e-9);
    EXPECT_EQ(shown(), 2);
}

TEST_F(PacedVideoPlayerTest, aSeekShowsThePictureOnScreenAtThatMomentOnceDecoded)
{
    open({0, 0.5, 1.0, 1.5}, 2.0);
    movie->decode();
    const struct {
        double to;
        double position;
        int picture;
    } seeks[] = {{1.2, 1.2, 2}, {0.5, 0.5, 1}, {-3, 0, 0}, {9, 2.0, 3}};
    for (const auto& seek : seeks) {
        player->seek(seek.to);
        EXPECT_EQ(movie->seeks.last(), seek.position) << seek.to;
        EXPECT_EQ(player->position(), seek.position) << seek.to;
        movie->decode();
        EXPECT_EQ(shown(), seek.picture) << seek.to;
    }

    player->seek(0.7);
    player->play();
    time.advance(100ms);
    EXPECT_EQ(shown(), 3) << "nothing of the new place is decoded yet";
    movie->decode();
    EXPECT_EQ(shown(), 1);
    time.advance(300ms);
    EXPECT_EQ(shown(), 2) << "played on from the new place";
}

TEST_F(PacedVideoPlayerTest, aFailedDecoderStopsThePlayerWithItsReason)
{
    open({0, 0.5, 1.0, 1.5}, 2.0);
    movie->decode(2);
    player->play();
    time.advance(600ms);
    movie->fail();
    time.advance(100ms);
    EXPECT_EQ(player->status(), PlayerStatus::paused);
    EXPECT_EQ(player->error(), QStringLiteral("The movie could not be decoded."));
    EXPECT_EQ(shown(), 1) << "the last picture stays";
}

TEST_F(PacedVideoPlayerTest, aMovieOfUnknownLengthEndsOnItsLastPicture)
{
    open({0, 0.5, 1.0}, std::numeric_limits<double>::quiet_NaN());
    movie->decode();
    player->play();
    time.advance(1100ms);
    EXPECT_EQ(player->status(), PlayerStatus::paused);
    EXPECT_EQ(shown(), 2);
    EXPECT_GE(player->position(), 1.0);
}

} // namespace
} // namespace quorvel
