#include "panels/dropdown/dropdown_geometry.h"

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

TEST(DropdownListHeight, countsPaddingRowsAndEveryDivider)
{
    EXPECT_EQ(dropdownListHeight({}), 12);
    const DropdownRow plain{QStringLiteral("Plain")};
    const DropdownRow divided{QStringLiteral("Divided"), {}, {}, true};
    EXPECT_EQ(dropdownListHeight({plain, divided, plain}), 12 + 3 * 28 + 9);
    EXPECT_EQ(dropdownListHeight({divided}), 12 + 28 + 9);
}

struct FrameCase {
    const char* name;
    QRectF anchor;
    qreal width;
    qreal height;
    QRectF visible;
    QRectF frame;
};

void PrintTo(const FrameCase& c, std::ostream* out)
{
    *out << c.name;
}

class DropdownListFrame : public testing::TestWithParam<FrameCase> { };

TEST_P(DropdownListFrame, placesTheListBesideItsControl)
{
    const FrameCase& c = GetParam();
    EXPECT_EQ(dropdownListFrame(c.anchor, c.width, c.height, c.visible), c.frame);
}

// Rectangles are (x, bottom, width, height), y growing upwards.
const QRectF screen(0, 0, 1000, 800);

INSTANTIATE_TEST_SUITE_P(
    Table, DropdownListFrame,
    testing::Values(
        FrameCase{"fitsBelow", {100, 400, 120, 24}, 150, 200, screen, {100, 196, 150, 200}},
        FrameCase{"fitsOnlyAbove", {100, 100, 120, 24}, 150, 200, screen, {100, 128, 150, 200}},
        FrameCase{"exactlyFitsBelow", {100, 400, 120, 24}, 150, 388, screen, {100, 8, 150, 388}},
        FrameCase{"tooTallGoesToRoomierSideAbove", {100, 300, 120, 24}, 150, 600, screen, {100, 328, 150, 464}},
        FrameCase{"tooTallWithEqualRoomGoesBelow", {100, 388, 120, 24}, 150, 500, screen, {100, 8, 150, 376}},
        FrameCase{
            "shortenedListKeepsSixtyPoints", {100, 40, 120, 24}, 150, 200, {0, 0, 1000, 100}, {100, -24, 150, 60}},
        FrameCase{"nearRightEdgeEndsEightInside", {950, 400, 40, 24}, 150, 100, screen, {842, 296, 150, 100}},
        FrameCase{
            "nearLeftEdgeStartsEightInside", {90, 400, 40, 24}, 150, 100, {100, 0, 1000, 800}, {108, 296, 150, 100}},
        FrameCase{"atLeastAsWideAsControl", {100, 400, 300, 24}, 150, 100, screen, {100, 296, 300, 100}},
        FrameCase{"neverWiderThanScreenLessSixteen", {0, 400, 100, 24}, 400, 100, {0, 0, 200, 800}, {8, 296, 184, 100}},
        FrameCase{"onASecondScreenAboveTheMainOne",
                  {1100, 1200, 100, 20},
                  150,
                  100,
                  {1000, 800, 800, 600},
                  {1100, 1096, 150, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorvel::test
