#include "page_pictures.h"

#include "capture/page/stitching.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace quorvel::test {
namespace {

TEST(StitchPlan, joinsEveryPageRowOnceWithSeamsAboveTheBottom)
{
    struct Case {
        const char* name;
        int height;
        QList<ScrollMatch> matches;
        int cap;
        std::vector<StitchSegment> plan;
    };
    const Case cases[] = {
        {"a single picture", 1000, {}, 48, {{0, 0, 1000}}},
        {"shift 300 with cap 48", 1000, {{300, 0, 0}}, 48, {{0, 0, 952}, {1, 652, 1000}}},
        {"a seam never below the shared rows", 1000, {{980, 0, 0}}, 48, {{0, 0, 980}, {1, 0, 1000}}},
        {"a header skipped in later pictures",
         1000,
         {{800, 0, 150}, {800, 0, 150}},
         48,
         {{0, 0, 952}, {1, 152, 952}, {2, 152, 1000}}},
        {"a footer once at the very bottom",
         1000,
         {{300, 50, 0}, {400, 50, 0}},
         48,
         {{0, 0, 902}, {1, 602, 902}, {2, 502, 950}, {2, 950, 1000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<StitchSegment> plan = stitchPlan(c.height, c.matches, c.cap);
        EXPECT_EQ(plan, c.plan);
        int joined = 0;
        for (const StitchSegment& segment : plan)
            joined += segment.endRow - segment.firstRow;
        int shifts = 0;
        for (const ScrollMatch& match : c.matches)
            shifts += match.shift;
        EXPECT_EQ(joined, c.height + shifts);
    }
}

TEST(StitchFrames, putsFramesCutFromAPageBackPixelExact)
{
    struct Case {
        const char* name;
        int header;
        int footer;
        std::vector<int> offsets; // where each frame's page part starts
    };
    const Case cases[] = {
        {"plain page", 0, 0, {0, 240, 480, 700}},
        {"toolbar shown once", 60, 0, {0, 190, 380, 400}},
        {"toolbar and status bar", 40, 30, {0, 150, 300, 310}},
    };
    const QImage page = noisePage(200, 1200, 3);
    const QImage chrome = noisePage(200, 100, 4);
    constexpr int height = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QImage> frames;
        QList<ScrollMatch> matches;
        for (int offset : c.offsets) {
            frames.append(viewOf(page, chrome, height, offset, c.header, c.footer));
            if (frames.size() > 1) {
                const auto match = ScrollMatch::find(rowHashes(frames[frames.size() - 2]), rowHashes(frames.last()));
                ASSERT_TRUE(match.has_value());
                matches.append(*match);
            }
        }
        const int pageRows = c.offsets.back() + height - c.header - c.footer;
        const QImage expected = viewOf(page, chrome, pageRows + c.header + c.footer, 0, c.header, c.footer);
        const std::optional<QImage> stitched = stitchFrames(frames, matches, 48);
        ASSERT_TRUE(stitched.has_value());
        EXPECT_EQ(stitched->convertToFormat(QImage::Format_RGB32), expected);
    }
    EXPECT_EQ(stitchFrames({}, {}, 48), std::nullopt);
}

TEST(FillEdges, makesTransparentCornersOpaqueWithinReach)
{
    struct Case {
        int width;
        int clear; // transparent pixels at each end of the row
        int filled; // of which are filled
    };
    const Case cases[] = {{300, 10, 10}, {300, 120, 0}, {100, 40, 40}, {100, 60, 0}, {1, 1, 0}};
    for (const Case& c : cases) {
        QImage row(c.width, 1, QImage::Format_RGBA8888_Premultiplied);
        row.fill(Qt::transparent);
        for (int x = c.clear; x < c.width - c.clear; ++x)
            row.setPixelColor(x, 0, x == c.clear ? QColor(10, 20, 30) : QColor(200, 200, 200));
        if (c.width - 1 - c.clear > c.clear)
            row.setPixelColor(c.width - 1 - c.clear, 0, QColor(40, 50, 60));
        fillEdges(row.bits(), row.width(), row.height(), row.bytesPerLine());
        for (int x = 0; x < c.filled; ++x) {
            EXPECT_EQ(row.pixelColor(x, 0), QColor(10, 20, 30)) << c.width << " left " << x;
            EXPECT_EQ(row.pixelColor(c.width - 1 - x, 0), QColor(40, 50, 60)) << c.width << " right " << x;
        }
        for (int x = c.filled; x < c.clear; ++x)
            EXPECT_EQ(row.pixelColor(x, 0).alpha(), 0) << c.width << " " << x;
    }
}

TEST(PieceRanges, splitsIntoEqualPiecesOfAtMostOneAndAHalfFrames)
{
    struct Case {
        int total;
        int frame;
        std::vector<RowRange> ranges;
    };
    const Case cases[] = {
        {2400, 1000, {{0, 1200}, {1200, 2400}}},
        {1400, 1000, {{0, 1400}}},
        {1500, 1000, {{0, 1500}}},
        {1501, 1000, {{0, 750}, {750, 1501}}},
        {3001, 1000, {{0, 1000}, {1000, 2000}, {2000, 3001}}},
        {0, 1000, {}},
        {5, 1, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pieceRanges(c.total, c.frame), c.ranges) << c.total << " / " << c.frame;
}

TEST(WholePagePayload, staysOnePictureOrBecomesNumberedFiles)
{
    const WholePageNaming naming = [](std::optional<PieceNumber> piece) {
        return piece ? QStringLiteral("Page %1 of %2").arg(piece->number).arg(piece->count) : QStringLiteral("Page");
    };
    const QImage one = noisePage(20, 1400, 5);
    const CaptureResult<Payload> single = wholePagePayload(one, 1000, naming, nullptr);
    const auto* image = std::get_if<Payload::Image>(&std::get<Payload>(single).value());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelSize, QSizeF(20, 1400));
    EXPECT_EQ(image->name, QStringLiteral("Page"));
    EXPECT_EQ(QImage::fromData(image->png).convertToFormat(QImage::Format_RGB32), one);

    const QImage tall = noisePage(20, 2400, 6);
    const CaptureResult<Payload> pieces = wholePagePayload(tall, 1000, naming, nullptr);
    const auto* files = std::get_if<Payload::Files>(&std::get<Payload>(pieces).value());
    ASSERT_NE(files, nullptr);
    ASSERT_EQ(files->urls.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QString path = files->urls[i].toLocalFile();
        EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Page %1 of 2.png").arg(i + 1));
        EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), tall.copy(0, 1200 * i, 20, 1200));
        QFile::remove(path);
    }
}

TEST(WholePagePayload, failsAsEncodingWithoutAPicture)
{
    const WholePageNaming naming = [](std::optional<PieceNumber>) { return QStringLiteral("Page"); };
    const CaptureResult<Payload> result = wholePagePayload(QImage(), 1000, naming, nullptr);
    const CaptureFailure* failure = failureOf(result);
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(*failure, CaptureFailure(CaptureError::encodingFailed));
}

} // namespace
} // namespace quorvel::test
