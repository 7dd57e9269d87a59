#include "onboarding/practice_progress.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

using namespace quorvel;
using namespace std::chrono_literals;

// One poll: what it sees, when, and the stage after it.
struct Poll {
    bool sendList;
    bool selector;
    std::chrono::milliseconds at;
    PracticeStage expected;
};

struct StageCase {
    const char* name;
    QList<Poll> polls;
};

class PracticeStages : public testing::TestWithParam<StageCase> { };

TEST_P(PracticeStages, eachPollDerivesTheStage)
{
    PracticeProgress progress;
    for (qsizetype i = 0; i < GetParam().polls.size(); ++i) {
        const Poll& poll = GetParam().polls[i];
        progress.poll({poll.sendList, poll.selector}, poll.at);
        EXPECT_EQ(progress.stage(), poll.expected) << "poll " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(VirtualTime, PracticeStages,
                         testing::Values(StageCase{"sendListOpensAndCloses",
                                                   {{false, false, 0ms, PracticeStage::shortcut},
                                                    {true, false, 30ms, PracticeStage::letter},
                                                    {false, false, 60ms, PracticeStage::shortcut}}},
                                         StageCase{"escInTheSelectorWaitsTheGraceThenFallsBack",
                                                   {{true, false, 0ms, PracticeStage::letter},
                                                    {false, true, 30ms, PracticeStage::drag},
                                                    {false, false, 60ms, PracticeStage::drag},
                                                    {false, false, 1559ms, PracticeStage::drag},
                                                    {false, false, 1560ms, PracticeStage::shortcut}}},
                                         StageCase{"backToTheLetterWhenTheListIsOpenAgain",
                                                   {{false, true, 0ms, PracticeStage::drag},
                                                    {true, false, 100ms, PracticeStage::drag},
                                                    {true, false, 1600ms, PracticeStage::letter}}},
                                         StageCase{"theSelectorAgainRestartsTheGrace",
                                                   {{false, true, 0ms, PracticeStage::drag},
                                                    {false, false, 1000ms, PracticeStage::drag},
                                                    {false, true, 2000ms, PracticeStage::drag},
                                                    {false, false, 2100ms, PracticeStage::drag},
                                                    {false, false, 3500ms, PracticeStage::drag},
                                                    {false, false, 3600ms, PracticeStage::shortcut}}}),
                         [](const testing::TestParamInfo<StageCase>& info) { return std::string(info.param.name); });

QByteArray pngOf(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

TEST(PracticeReceive, picturesShowScaledTextReplacesAndOtherKindsChangeNothing)
{
    PracticeProgress progress;
    progress.receive(Payload::Image{pngOf({1600, 1000}), QSizeF(1600, 1000), std::nullopt});
    EXPECT_EQ(progress.stage(), PracticeStage::done);
    ASSERT_TRUE(progress.picture());
    EXPECT_EQ(progress.picture()->size(), QSize(1000, 625));

    progress.receive(Payload::File{QUrl::fromLocalFile(QStringLiteral("/tmp/report.pdf"))});
    EXPECT_EQ(progress.picture()->size(), QSize(1000, 625)) << "a file changes nothing";

    progress.receive(Payload::Text{QStringLiteral("Payment step lost 6 971 people.")});
    EXPECT_FALSE(progress.picture()) << "text replaces a picture";
    EXPECT_EQ(progress.words(), QStringLiteral("Payment step lost 6 971 people."));

    progress.receive(Payload::Image{pngOf({300, 200}), QSizeF(300, 200), std::nullopt});
    EXPECT_FALSE(progress.words()) << "a picture replaces text";
    EXPECT_EQ(progress.picture()->size(), QSize(300, 200)) << "a small picture keeps its size";

    // Done sticks: polls change nothing once something shows.
    EXPECT_FALSE(progress.poll({true, false}, 10s));
    EXPECT_EQ(progress.stage(), PracticeStage::done);
}

TEST(PracticeReceive, anEmptyCaptureFallsBackAfterOnePoll)
{
    for (const Payload& empty : {Payload(Payload::File{QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))}),
                                 Payload(Payload::Image{QByteArray("not a png"), QSizeF(10, 10), std::nullopt})}) {
        PracticeProgress progress;
        progress.receive(empty);
        EXPECT_EQ(progress.stage(), PracticeStage::done);
        EXPECT_FALSE(progress.captured());
        EXPECT_TRUE(progress.poll({true, false}, 30ms));
        EXPECT_EQ(progress.stage(), PracticeStage::letter);
    }
}

} // namespace
