#include "panels/voice_waveform.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// A meter's history of 32 levels, oldest first, rising from 0 to 1.
QList<float> risingHistory()
{
    QList<float> levels;
    for (int index = 0; index < 32; ++index)
        levels.append(float(index) / 31.0f);
    return levels;
}

TEST(VoiceWaveformTest, showsTheNewestLevelsOldestFirst)
{
    struct Case {
        int bars;
        qsizetype shown;
    };
    for (const Case test : {Case{24, 24}, Case{40, 32}, Case{0, 0}, Case{-3, 0}}) {
        SCOPED_TRACE(test.bars);
        const QList<QRectF> bars = waveformBars(risingHistory(), test.bars, 20);
        ASSERT_EQ(bars.size(), test.shown);
        if (bars.isEmpty())
            continue;
        EXPECT_DOUBLE_EQ(bars.last().height(), 20); // the newest, loudest level at the right
        const qreal oldestShown = risingHistory()[32 - test.shown];
        EXPECT_DOUBLE_EQ(bars.first().height(), std::max(oldestShown * 20, 2.0));
        EXPECT_DOUBLE_EQ(bars.last().right(), 4.0 * qreal(test.shown) - 2); // the natural width
    }
}

TEST(VoiceWaveformTest, barHeightsFollowTheLevelAndSilenceShowsDots)
{
    struct Case {
        float level;
        qreal height;
        QRectF bar;
    };
    const Case cases[] = {
        {1.0f, 20, QRectF(0, 0, 2, 20)},   {0.5f, 20, QRectF(0, 5, 2, 10)},
        {0.0f, 20, QRectF(0, 9, 2, 2)}, // a 2-point dot, centred
        {0.05f, 20, QRectF(0, 9, 2, 2)}, // below a dot's height
        {0.25f, 40, QRectF(0, 15, 2, 10)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.level);
        EXPECT_EQ(waveformBars({test.level}, 24, test.height), QList<QRectF>{test.bar});
    }
}

TEST(VoiceWaveformTest, barsKeepTheirPlacesAsNewLevelsArrive)
{
    QList<float> history = risingHistory();
    const QList<QRectF> before = waveformBars(history, 8, 30);
    history.removeFirst();
    history.append(0.0f);
    const QList<QRectF> after = waveformBars(history, 8, 30);

    for (qsizetype index = 0; index + 1 < after.size(); ++index) {
        EXPECT_EQ(after[index].x(), before[index].x());
        EXPECT_EQ(after[index].height(), before[index + 1].height()); // the pattern moved left
    }
    EXPECT_EQ(after.last().height(), 2);
}

TEST(VoiceWaveformTest, theViewIsAsWideAsItsBarsAndAsHighAsAsked)
{
    VoiceWaveform waveform(24, Qt::black, 18);
    EXPECT_EQ(waveform.sizeHint(), QSize(0, 18));
    waveform.setLevels(risingHistory());
    EXPECT_EQ(waveform.sizeHint(), QSize(4 * 24 - 2, 18));
}

} // namespace
} // namespace quorvel
