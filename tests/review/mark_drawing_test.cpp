#include "review/markup/mark_drawing.h"
#include "review/markup/markup_render.h"

#include "capture/text/covering.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace quorvel::test {
namespace {

// A picture with something to hide: fine stripes of two colours.
QImage stripedPicture(QSize size)
{
    QImage picture(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixelColor(x, y, (x / 3 + y / 3) % 2 ? QColor(250, 250, 250) : QColor(20, 90, 200));
    return picture;
}

QImage decoded(const Payload& payload)
{
    QImage image;
    image.loadFromData(std::get<Payload::Image>(payload.value()).png, "PNG");
    return image;
}

Mark markOf(Mark::Kind kind, QPointF from, QPointF to, QString text = {})
{
    return Mark{QUuid::createUuid(), kind, from, to, std::move(text)};
}

TEST(MarkDrawingTest, measuresFollowTheSurfaceWidth)
{
    const MarkMetrics wide = MarkMetrics::forWidth(2000);
    EXPECT_DOUBLE_EQ(wide.unit, 9);
    EXPECT_NEAR(wide.headLength, 37.8, 1e-9);
    EXPECT_NEAR(wide.whiteShaft, 19.8, 1e-9);
    EXPECT_DOUBLE_EQ(wide.shaft, 9);
    EXPECT_DOUBLE_EQ(wide.boxRadius, 9);
    EXPECT_NEAR(wide.hideRadius, 5.4, 1e-9);
    EXPECT_DOUBLE_EQ(wide.textSize, 40);
    EXPECT_DOUBLE_EQ(wide.platePadding, 18);
    EXPECT_DOUBLE_EQ(wide.plateRadius, 14);

    struct Floor {
        double width;
        double unit;
        double head;
        double text;
    };
    for (const Floor& f : {Floor{400, 2, 10, 12}, Floor{500, 2.25, 10, 12}, Floor{540, 2.43, 10.206, 12},
                           Floor{599, 2.6955, 11.3211, 12}, Floor{700, 3.15, 13.23, 14}}) {
        SCOPED_TRACE(f.width);
        const MarkMetrics metrics = MarkMetrics::forWidth(f.width);
        EXPECT_NEAR(metrics.unit, f.unit, 1e-9);
        EXPECT_NEAR(metrics.headLength, f.head, 1e-9);
        EXPECT_NEAR(metrics.textSize, f.text, 1e-9);
    }
}

TEST(MarkDrawingTest, arrowHeadsPointAlongTheShaft)
{
    const QList<QPointF> right = arrowHead({0, 0}, {100, 0}, 10);
    ASSERT_EQ(right.size(), 3);
    EXPECT_EQ(right[0], QPointF(100, 0));
    // Both sides reach back behind the tip, one above and one below the shaft.
    EXPECT_NEAR(right[1].x(), 100 + 10 * std::cos(arrowHeadTurn), 1e-9);
    EXPECT_NEAR(right[1].y(), 10 * std::sin(arrowHeadTurn), 1e-9);
    EXPECT_NEAR(right[2].y(), -right[1].y(), 1e-9);
    EXPECT_LT(right[1].x(), 100);

    // Two points in one place (the first moment of a drag): the head points to growing x.
    EXPECT_EQ(arrowHead({50, 50}, {50, 50}, 10), arrowHead({0, 50}, {50, 50}, 10));
}

TEST(MarkDrawingTest, coloursOfTheMarks)
{
    EXPECT_EQ(hideColor(), hideMarkColor()) << "hidden areas and private details share the cover";
    EXPECT_EQ(hideColor().alpha(), 255);
    EXPECT_NEAR(markColor().redF(), 0.78, 0.002);
    EXPECT_NEAR(highlightColor().alphaF(), 0.42, 0.002);
}

TEST(MarkupRenderTest, hiddenAreasAreCoveredWhollyAndTheSizeStays)
{
    const QImage picture = stripedPicture(QSize(300, 200));
    const Mark hide = markOf(Mark::Kind::hide, {0.8, 0.9}, {0.2, 0.3}); // drawn from the far corner
    const auto rendered = renderMarkedUp(picture, {hide});
    ASSERT_TRUE(rendered);
    const auto& image = std::get<Payload::Image>(rendered->value());
    EXPECT_EQ(image.pixelSize, QSizeF(300, 200));
    EXPECT_FALSE(image.name);
    const QImage result = decoded(*rendered);
    ASSERT_EQ(result.size(), QSize(300, 200));

    // Inside the area, away from its rounded corners, only the cover colour is left.
    const QColor cover = hideMarkColor();
    for (int y = 64; y < 176; ++y)
        for (int x = 64; x < 236; ++x)
            ASSERT_EQ(result.pixelColor(x, y).rgb(), cover.rgb()) << x << "," << y;
    // Outside it the picture is untouched.
    EXPECT_EQ(result.pixelColor(10, 10).rgb(), picture.pixelColor(10, 10).rgb());
    EXPECT_EQ(result.pixelColor(290, 195).rgb(), picture.pixelColor(290, 195).rgb());
}

TEST(MarkupRenderTest, emptyLabelsAreLeftOutAndLabelsOfSpacesAreDrawn)
{
    const QImage picture(QSize(400, 300), QImage::Format_ARGB32);
    QImage plain = picture;
    plain.fill(QColor(240, 240, 240));
    const auto platePixel = [&](const QString& text) {
        const auto rendered = renderMarkedUp(plain, {markOf(Mark::Kind::text, {0.25, 0.5}, {0.25, 0.5}, text)});
        EXPECT_TRUE(rendered);
        // Just inside the top edge of the plate, past its rounded corner and above the text.
        return decoded(*rendered).pixelColor(100 + 6, 150 + 1).rgb();
    };
    EXPECT_EQ(platePixel(QString()), plain.pixelColor(0, 0).rgb());
    EXPECT_EQ(platePixel(QStringLiteral("  ")), markColor().rgb());
    EXPECT_EQ(platePixel(QStringLiteral("Look")), markColor().rgb());
}

// A label placed near an edge of the picture is moved back onto it whole, not cut off.
TEST(MarkupRenderTest, labelsNearAnEdgeStayWholeInsideThePicture)
{
    QImage plain(QSize(400, 300), QImage::Format_ARGB32);
    plain.fill(QColor(240, 240, 240));
    const auto labelPixels = [&](QPointF anchor) {
        const QImage result = decoded(
            *renderMarkedUp(plain, {markOf(Mark::Kind::text, anchor, anchor, QStringLiteral("Look at this one"))}));
        int count = 0;
        for (int y = 0; y < result.height(); ++y)
            for (int x = 0; x < result.width(); ++x)
                count += result.pixel(x, y) != plain.pixel(x, y);
        return count;
    };
    const int whole = labelPixels({0.2, 0.3});
    ASSERT_GT(whole, 1000);
    for (const QPointF edge : {QPointF(0.9, 0.5), QPointF(0.3, 0.98), QPointF(0.99, 0.99)})
        EXPECT_NEAR(labelPixels(edge), whole, whole / 50) << edge.x() << "," << edge.y();
}

TEST(MarkupRenderTest, laterMarksLieOverEarlierOnes)
{
    QImage plain(QSize(400, 400), QImage::Format_ARGB32);
    plain.fill(Qt::white);
    const Mark cover = markOf(Mark::Kind::hide, {0.1, 0.1}, {0.9, 0.9});
    const Mark arrow = markOf(Mark::Kind::arrow, {0.2, 0.5}, {0.8, 0.5});
    const Mark tint = markOf(Mark::Kind::highlight, {0.1, 0.1}, {0.9, 0.9});

    const QImage arrowOnCover = decoded(*renderMarkedUp(plain, {cover, arrow}));
    EXPECT_EQ(arrowOnCover.pixelColor(200, 200).rgb(), markColor().rgb()) << "the shaft lies on the cover";

    const QImage tintedArrow = decoded(*renderMarkedUp(plain, {arrow, tint}));
    const QColor shaft = tintedArrow.pixelColor(200, 200);
    EXPECT_NE(shaft.rgb(), markColor().rgb()) << "a highlight drawn after an arrow tints it";
    EXPECT_GT(shaft.green(), markColor().green());
}

TEST(MarkupRenderTest, boxesLeaveTheirInsideAlone)
{
    const QImage picture = stripedPicture(QSize(240, 160));
    const QImage result = decoded(*renderMarkedUp(picture, {markOf(Mark::Kind::box, {0.1, 0.1}, {0.9, 0.9})}));
    for (const QPoint inside : {QPoint(120, 80), QPoint(60, 50), QPoint(180, 120)})
        EXPECT_EQ(result.pixelColor(inside).rgb(), picture.pixelColor(inside).rgb());
    EXPECT_EQ(result.pixelColor(120, 16).rgb(), markColor().rgb()) << "the outline on the top edge";
}

} // namespace
} // namespace quorvel::test
