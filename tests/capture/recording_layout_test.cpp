#include "capture/recording/recording_layout.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

struct SizeCase {
    const char* name;
    QSizeF area;
    qreal backingScale;
    VideoQuality quality;
    QSize pixels;
    bool scalesToFit;
};

void PrintTo(const SizeCase& row, std::ostream* out)
{
    *out << row.name;
}

class RecordingSizeTest : public testing::TestWithParam<SizeCase> { };

TEST_P(RecordingSizeTest, ScalesToTheCapAndKeepsEverySideEven)
{
    const SizeCase& row = GetParam();
    const RecordingSize size = recordingSize(row.area, row.backingScale, row.quality);
    EXPECT_EQ(size.pixels, row.pixels);
    EXPECT_EQ(size.scalesToFit, row.scalesToFit);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RecordingSizeTest,
    testing::Values(SizeCase{"FullAtTheScreensDensity", {1000, 601}, 2, VideoQuality::full, {2000, 1202}, false},
                    SizeCase{"BalancedShrinksToItsCap", {1500, 800}, 2, VideoQuality::balanced, {1920, 1024}, true},
                    SizeCase{"LightRoundsTheShortSide", {1281, 721}, 1, VideoQuality::light, {1280, 720}, true},
                    SizeCase{"OddCountRoundsDownToEven", {1203, 400}, 1, VideoQuality::full, {1202, 400}, false},
                    SizeCase{"HalfRoundsAwayFromZero", {101.5, 50}, 1, VideoQuality::full, {102, 50}, false},
                    SizeCase{"NeverBelowTwo", {16, 30000}, 1, VideoQuality::light, {2, 1280}, true},
                    SizeCase{"FullCapOnADenseScreen", {2560, 1440}, 2, VideoQuality::full, {3840, 2160}, true},
                    SizeCase{
                        "ExactlyAtTheCapIsNotScaled", {1920, 1080}, 1, VideoQuality::balanced, {1920, 1080}, false}),
    [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST(RecordingSettingsTest, CapsAndFrameRatesFollowTheQuality)
{
    EXPECT_EQ(longSideCap(VideoQuality::full), 3840);
    EXPECT_EQ(longSideCap(VideoQuality::balanced), 1920);
    EXPECT_EQ(longSideCap(VideoQuality::light), 1280);
    EXPECT_EQ(framesPerSecond(VideoQuality::full), 30);
    EXPECT_EQ(framesPerSecond(VideoQuality::balanced), 30);
    EXPECT_EQ(framesPerSecond(VideoQuality::light), 15);
}

TEST(RecordingSettingsTest, SourceRectIsMeasuredFromTheScreensTopLeft)
{
    // A second screen right of the main one, its top 200 points above the main screen's.
    const QRectF screen(1440, 0, 1920, 1100);
    EXPECT_EQ(recordingSourceRect(QRectF(1540, 600, 300, 200), screen), QRectF(100, 300, 300, 200));
}

TEST(RecordingSettingsTest, FileNameCarriesTheUtcStartAndSixUuidCharacters)
{
    const QDateTime start(QDate(2026, 12, 15), QTime(9, 56, 18), Qt::OffsetFromUTC, 3600);
    const QUuid id(QStringLiteral("{1a2b3c4d-0000-4000-8000-000000000000}"));
    EXPECT_EQ(recordingFileName(start, id), QStringLiteral("Recording-2026-12-15T08-56-18Z-1A2B3C.mp4"));
}

} // namespace
} // namespace quorvel
