#include "panels/flow_row.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

struct FlowRowCase {
    const char* name;
    QList<QSizeF> sizes;
    QRectF bounds;
    QList<QRectF> frames;
    QSizeF fitted; // sizeThatFits for the bounds' width
};

TEST(FlowRow, placesItemsAtTheirSizesAndWrapsWhenTheWidthRunsOut)
{
    const FlowRow row{8};
    const QList<FlowRowCase> cases{
        {"empty: nothing placed, no width, never a negative one", {}, QRectF(10, 20, 100, 50), {}, QSizeF(0, 0)},
        {"one row, top-aligned, space to the right left empty",
         {{30, 10}, {20, 16}},
         QRectF(5, 7, 200, 40),
         {QRectF(5, 7, 30, 10), QRectF(43, 7, 20, 16)},
         QSizeF(58, 16)},
        {"an exact fit stays on the row",
         {{46, 10}, {46, 10}},
         QRectF(0, 0, 100, 40),
         {QRectF(0, 0, 46, 10), QRectF(54, 0, 46, 10)},
         QSizeF(100, 10)},
        {"wrapping: the next row starts below the tallest item plus the spacing",
         {{40, 10}, {40, 24}, {40, 12}, {10, 10}},
         QRectF(0, 0, 100, 80),
         {QRectF(0, 0, 40, 10), QRectF(48, 0, 40, 24), QRectF(0, 32, 40, 12), QRectF(48, 32, 10, 10)},
         QSizeF(88, 44)},
        {"an item wider than the bounds stands first at x = 0 and sticks out; the rest wrap",
         {{150, 20}, {30, 10}, {30, 10}},
         QRectF(3, 4, 100, 80),
         {QRectF(3, 4, 150, 20), QRectF(3, 32, 30, 10), QRectF(41, 32, 30, 10)},
         QSizeF(150, 38)},
        {"an over-wide item after others gets a row of its own",
         {{30, 10}, {120, 10}, {30, 10}},
         QRectF(0, 0, 100, 80),
         {QRectF(0, 0, 30, 10), QRectF(0, 18, 120, 10), QRectF(0, 36, 30, 10)},
         QSizeF(120, 46)},
    };
    for (const FlowRowCase& example : cases) {
        SCOPED_TRACE(example.name);
        EXPECT_EQ(row.place(example.sizes, example.bounds), example.frames);
        EXPECT_EQ(row.sizeThatFits(example.sizes, example.bounds.width()), example.fitted);
    }
}

TEST(FlowRow, sizingWithoutAWidthKeepsEverythingOnOneRow)
{
    const FlowRow row{6};
    EXPECT_EQ(row.sizeThatFits({{400, 10}, {500, 30}, {600, 20}}, std::nullopt), QSizeF(1512, 30));
    EXPECT_EQ(row.sizeThatFits({}, std::nullopt), QSizeF(0, 0));
}

TEST(FlowRow, headingWordsKeepTheirOwnLineSpacingAndStandInTheMiddleOfTheirRow)
{
    const FlowRow words{10, 4, true};
    const QList<QRectF> frames = words.place({{40, 10}, {40, 30}, {40, 20}, {60, 10}}, QRectF(5, 7, 140, 100));
    EXPECT_EQ(frames, (QList<QRectF>{{5, 17, 40, 10}, {55, 7, 40, 30}, {105, 12, 40, 20}, {5, 41, 60, 10}}));
    EXPECT_EQ(words.sizeThatFits({{40, 10}, {40, 30}, {40, 20}, {60, 10}}, 140.0), QSizeF(140, 44));
}

TEST(FlowRow, theLayoutPlacesWidgetsWhereItSizedThemAndSkipsHiddenOnes)
{
    QWidget host;
    auto* layout = new FlowRowLayout(FlowRow{4}, &host);
    QList<QWidget*> items;
    for (const int width : {60, 50, 40}) {
        auto* item = new QWidget;
        item->setFixedSize(width, 20);
        layout->addWidget(item);
        items.append(item);
    }
    items[1]->hide();
    EXPECT_EQ(layout->sizeHint(), QSize(104, 20));
    EXPECT_EQ(layout->heightForWidth(80), 44);

    layout->setGeometry(QRect(0, 0, 80, 44));
    EXPECT_EQ(items[0]->geometry(), QRect(0, 0, 60, 20));
    EXPECT_EQ(items[2]->geometry(), QRect(0, 24, 40, 20));

    const FlowRowLayout emptyLayout(FlowRow{4});
    EXPECT_EQ(emptyLayout.sizeHint(), QSize(0, 0));
    EXPECT_EQ(emptyLayout.heightForWidth(100), 0);
}

} // namespace
} // namespace quorvel
