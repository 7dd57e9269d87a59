#include "capture/text/text_layout.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using TextLayout::Piece;

// A piece with its box given by left edge, bottom, width and height (y up).
Piece piece(const char* text, double left, double bottom, double width = 0.2, double height = 0.04,
            float confidence = 0.9f)
{
    return {QString::fromUtf8(text), QRectF(left, bottom, width, height), confidence};
}

struct LayoutCase {
    const char* name;
    QList<Piece> pieces;
    const char* expected;
};

class TextLayoutTest : public testing::TestWithParam<LayoutCase> { };

TEST_P(TextLayoutTest, laysOutRecognisedPieces)
{
    EXPECT_EQ(TextLayout::text(GetParam().pieces), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TextLayoutTest,
    testing::Values(
        LayoutCase{"nothing", {}, ""},
        LayoutCase{"unsureScrapsDropped",
                   {piece("ab", 0.1, 0.9, 0.2, 0.04, 0.3f), piece("12", 0.1, 0.8, 0.2, 0.04, 0.3f),
                    piece("abc", 0.1, 0.7, 0.2, 0.04, 0.3f), piece("34", 0.1, 0.6, 0.2, 0.04, 0.6f),
                    piece("cd", 0.1, 0.5, 0.2, 0.04, 0.5f), piece("żółw", 0.1, 0.4, 0.2, 0.04, 0.1f)},
                   "abc\n34\nżółw"},
        LayoutCase{"twoPiecesFarApartAreOneRow", {piece("right", 0.8, 0.5), piece("left", 0.0, 0.5)}, "left\tright"},
        LayoutCase{"twoPiecesOnDifferentLines", {piece("below", 0.8, 0.4), piece("above", 0.0, 0.5)}, "above\nbelow"},
        LayoutCase{"proseColumnsWhoseLinesDoNotLineUp",
                   {piece("L1", 0.0, 0.90, 0.4), piece("R1", 0.5, 0.85, 0.4), piece("L2", 0.0, 0.80, 0.4),
                    piece("R2", 0.5, 0.75, 0.4), piece("L3", 0.0, 0.70, 0.4), piece("R3", 0.5, 0.65, 0.4)},
                   "L1\nL2\nL3\n\nR1\nR2\nR3"},
        LayoutCase{"tableWhoseCellsLineUp",
                   {piece("a", 0.0, 0.9), piece("b", 0.5, 0.9), piece("c", 0.0, 0.8), piece("d", 0.5, 0.8),
                    piece("e", 0.0, 0.7), piece("f", 0.5, 0.7)},
                   "a\tb\nc\td\ne\tf"},
        // 0.08 is exactly twice 0.04 in binary, so this gap is exactly 0.04.
        LayoutCase{"gapOfExactlyTheMinimumIsNoColumnGap",
                   {piece("L1", 0.0, 0.90, 0.04), piece("L2", 0.0, 0.80, 0.04), piece("R1", 0.08, 0.85),
                    piece("R2", 0.08, 0.75)},
                   "L1\nR1\nL2\nR2"},
        LayoutCase{"gapJustWiderThanTheMinimumSplits",
                   {piece("L1", 0.0, 0.90, 0.04), piece("L2", 0.0, 0.80, 0.04), piece("R1", 0.081, 0.85),
                    piece("R2", 0.081, 0.75)},
                   "L1\nL2\n\nR1\nR2"},
        LayoutCase{"threeColumnsSplitAtTheWidestGapFirst",
                   {piece("L1", 0.0, 0.80), piece("L2", 0.0, 0.70), piece("M1", 0.3, 0.75), piece("M2", 0.3, 0.65),
                    piece("R1", 0.65, 0.775, 0.25), piece("R2", 0.65, 0.675, 0.25)},
                   "L1\nL2\n\nM1\nM2\n\nR1\nR2"},
        // B overlaps the row's first piece A by 0.015 (< half of 0.04) though C, in A's row, by 0.025.
        LayoutCase{"rowBandIsItsFirstPieces",
                   {piece("B", 0.8, 0.775, 0.15), piece("C", 0.5, 0.79), piece("A", 0.1, 0.80)},
                   "A\tC\nB"},
        LayoutCase{"tableCellsOnlyPartlyFilled",
                   {piece("name", 0.0, 0.9), piece("value", 0.5, 0.9), piece("alone", 0.0, 0.8), piece("x", 0.0, 0.7),
                    piece("y", 0.5, 0.7)},
                   "name\tvalue\nalone\nx\ty"}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(TextLayoutStepsTest, rowShareCountsPiecesOfTheFirstGroupThatShareARow)
{
    const QList<Piece> left = {piece("a", 0.0, 0.9), piece("b", 0.0, 0.8), piece("c", 0.0, 0.7), piece("d", 0.0, 0.6)};
    const QList<Piece> right = {piece("x", 0.5, 0.9), piece("y", 0.5, 0.81)};
    EXPECT_DOUBLE_EQ(TextLayout::rowShare(left, right), 0.5);
    EXPECT_DOUBLE_EQ(TextLayout::rowShare(right, left), 1.0);
    // Touching boxes overlap by nothing, which is less than half a height.
    EXPECT_DOUBLE_EQ(TextLayout::rowShare({piece("p", 0, 0.5)}, {piece("q", 0.5, 0.54)}), 0.0);
}

TEST(TextLayoutStepsTest, lettersCountsUnicodeLettersOnly)
{
    EXPECT_EQ(TextLayout::letters(QStringLiteral("ab12")), 2);
    EXPECT_EQ(TextLayout::letters(QString::fromUtf8("Łódź!")), 4);
    EXPECT_EQ(TextLayout::letters(QString::fromUtf8("𝐀𝐁")), 2); // letters outside the basic plane
    EXPECT_EQ(TextLayout::letters(QStringLiteral("-- 42")), 0);
}

} // namespace
} // namespace quorvel
