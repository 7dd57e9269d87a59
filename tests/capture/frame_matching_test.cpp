#include "page_pictures.h"

#include "capture/page/frame_matching.h"

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

constexpr int frameWidth = 240;
constexpr int frameHeight = 300;

const QImage& page()
{
    static const QImage picture = noisePage(frameWidth, 3000, 1);
    return picture;
}

const QImage& chrome()
{
    static const QImage picture = noisePage(frameWidth, 200, 2);
    return picture;
}

TEST(RowHashes, hashColourBytesOfEveryFourthPixelPerBand)
{
    // 48 pixels wide: 4 pixels per band, so only a band's first pixel counts.
    QImage picture(48, 2, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const RowHashTable before = rowHashes(picture);
    ASSERT_EQ(before.size(), 2u);

    picture.setPixel(1, 0, qRgb(0, 0, 0)); // not sampled
    EXPECT_EQ(rowHashes(picture), before);
    picture.setPixel(8, 1, qRgb(0, 0, 0)); // first pixel of band 2, row 1
    const RowHashTable after = rowHashes(picture);
    EXPECT_EQ(after[0], before[0]);
    for (std::size_t band = 0; band < rowHashBands; ++band)
        EXPECT_EQ(after[1][band] != before[1][band], band == 2) << band;

    // FNV-1a of one white pixel's red, green and blue.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (int i = 0; i < 3; ++i)
        hash = (hash ^ 0xff) * 0x100000001b3ULL;
    EXPECT_EQ(before[0][0], hash);

    EXPECT_TRUE(rowHashes(QImage()).empty());
    // Narrower than 12 pixels: the empty bands keep the offset basis.
    EXPECT_EQ(rowHashes(QImage(6, 1, QImage::Format_RGB32))[0][0], 0xcbf29ce484222325ULL);
}

TEST(HashSimilarity, isTheShareOfEqualBandHashes)
{
    const RowHashTable a = rowHashes(viewOf(page(), chrome(), 100, 0));
    RowHashTable b = a;
    EXPECT_DOUBLE_EQ(hashSimilarity(a, b), 1.0);
    for (std::size_t row = 0; row < 25; ++row)
        b[row][0] ^= 1;
    EXPECT_DOUBLE_EQ(hashSimilarity(a, b), 1.0 - 25.0 / (100 * 12));
    EXPECT_EQ(hashSimilarity(a, RowHashTable(a.begin(), a.end() - 1)), 0);
    EXPECT_EQ(hashSimilarity({}, {}), 0);
}

TEST(ScrollMatchFind, findsTheExactShiftHeaderAndFooter)
{
    struct Case {
        const char* name;
        int offset; // where the newer picture's page starts; the older one starts at 100
        int header;
        int footer;
        int height;
    };
    const Case cases[] = {
        {"one row", 101, 0, 0, frameHeight},
        {"a screenful less the overlap", 100 + 270, 0, 0, frameHeight},
        {"a toolbar that never scrolls", 270, 60, 0, frameHeight},
        {"a toolbar and a status bar", 180, 40, 30, frameHeight},
        {"a tall frame", 100 + 640, 0, 0, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RowHashTable older = rowHashes(viewOf(page(), chrome(), c.height, 100, c.header, c.footer));
        const RowHashTable newer = rowHashes(viewOf(page(), chrome(), c.height, c.offset, c.header, c.footer));
        EXPECT_EQ(ScrollMatch::find(older, newer), (ScrollMatch{c.offset - 100, c.footer, c.header}));
    }
}

TEST(ScrollMatchFind, leavesOutBandsThatNeverChange)
{
    // A sidebar over the left third stays put while the rest scrolls by 90 rows.
    QImage older = viewOf(page(), chrome(), frameHeight, 0);
    QImage newer = viewOf(page(), chrome(), frameHeight, 90);
    QPainter(&older).drawImage(QPoint(0, 0), chrome(), QRect(0, 0, frameWidth / 3, frameHeight));
    QPainter(&newer).drawImage(QPoint(0, 0), chrome(), QRect(0, 0, frameWidth / 3, frameHeight));
    EXPECT_EQ(ScrollMatch::find(rowHashes(older), rowHashes(newer)), (ScrollMatch{90, 0, 0}));
}

TEST(ScrollMatchFind, givesNoneWithoutAConvincingMove)
{
    const RowHashTable top = rowHashes(viewOf(page(), chrome(), frameHeight, 0));
    struct Case {
        const char* name;
        RowHashTable older;
        RowHashTable newer;
    };
    const Case cases[] = {
        {"identical pictures", top, top},
        {"40 rows", rowHashes(viewOf(page(), chrome(), 40, 0)), rowHashes(viewOf(page(), chrome(), 40, 5))},
        {"40 rows between header and footer", rowHashes(viewOf(page(), chrome(), 140, 0, 60, 40)),
         rowHashes(viewOf(page(), chrome(), 140, 5, 60, 40))},
        {"a different page", top, rowHashes(noisePage(frameWidth, frameHeight, 9))},
        {"a jump past the picture", top, rowHashes(viewOf(page(), chrome(), frameHeight, 1000))},
        {"different heights", top, rowHashes(viewOf(page(), chrome(), frameHeight - 1, 10))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollMatch::find(c.older, c.newer), std::nullopt) << c.name;
    // 41 rows are enough.
    EXPECT_EQ(ScrollMatch::find(rowHashes(viewOf(page(), chrome(), 41, 0)), rowHashes(viewOf(page(), chrome(), 41, 5))),
              (ScrollMatch{5, 0, 0}));
}

TEST(LocateRows, findsWhereAPictureLiesInATallerOne)
{
    const RowHashTable haystack = rowHashes(viewOf(page(), chrome(), 1200, 0));
    struct Case {
        int needleHeight;
        int offset;
        std::optional<int> found;
    };
    const Case cases[] = {
        {300, 0, 0},
        {300, 450, 450},
        {300, 900, 900}, // the last place that fits
        {41, 700, 700},
        {40, 700, std::nullopt}, // too few rows
        {1201, 0, std::nullopt}, // taller than the haystack
    };
    for (const Case& c : cases) {
        const RowHashTable needle = rowHashes(viewOf(page(), chrome(), c.needleHeight, c.offset));
        EXPECT_EQ(locateRows(needle, haystack), c.found) << c.needleHeight << " at " << c.offset;
    }
    EXPECT_EQ(locateRows(rowHashes(noisePage(frameWidth, 300, 7)), haystack), std::nullopt);
    // A needle whose top half was scrolled off: the middle half still places it, at 0.
    const RowHashTable partly = rowHashes(viewOf(page(), chrome(), 300, 0));
    const RowHashTable lower(haystack.begin() + 40, haystack.end());
    EXPECT_EQ(locateRows(partly, lower), 0);
}

} // namespace
} // namespace quorvel::test
