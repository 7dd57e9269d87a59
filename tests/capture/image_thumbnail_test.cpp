#include "capture/image_thumbnail.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace quorvel {
namespace {

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// A JPEG stored lying on its side whose Exif orientation (6) asks for a quarter turn
// clockwise, as cameras write it.
QByteArray jpegToTurnClockwise(const QImage& image)
{
    const QByteArray exif("\xFF\xE1\x00\x22" // APP1 segment of 34 bytes
                          "Exif\x00\x00" // its signature
                          "MM\x00\x2A\x00\x00\x00\x08" // big-endian TIFF header, first IFD at 8
                          "\x00\x01" // one entry:
                          "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00" // Orientation, SHORT, 1 value: 6
                          "\x00\x00\x00\x00", // no further IFD
                          36);
    QByteArray jpeg = encoded(image, "jpeg");
    return jpeg.insert(2, exif); // right after the start-of-image marker
}

// Red on the left half, blue on the right: which way up it is shows at a glance.
QImage halves(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(QRect(0, 0, size.width() / 2, size.height()), Qt::red);
    return image;
}

bool isMostlyRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qBlue(pixel) < 60;
}

TEST(MakeThumbnailTest, scalesTheLongerSideDownToTheLimitAndNeverUp)
{
    const struct {
        QSize size;
        int limit;
        QSize expected;
    } cases[] = {
        {{4000, 3000}, 1000, {1000, 750}},  {{1500, 3000}, 1000, {500, 1000}}, {{3000, 1000}, 1000, {1000, 333}},
        {{1000, 1000}, 1000, {1000, 1000}}, {{500, 400}, 1000, {500, 400}},    {{5000, 2}, 1000, {1000, 1}},
    };
    for (const auto& example : cases) {
        QImage image(example.size, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        EXPECT_EQ(makeThumbnail(encoded(image, "png"), example.limit).size(), example.expected)
            << example.size.width() << "x" << example.size.height();
    }
}

TEST(MakeThumbnailTest, turnsAPictureUprightAsItsFileAsks)
{
    const QByteArray turned = jpegToTurnClockwise(halves({400, 200}));
    QBuffer raw;
    raw.setData(turned);
    ASSERT_EQ(QImageReader(&raw).size(), QSize(400, 200)) << "the file itself is stored lying down";

    for (const int limit : {1000, 100}) {
        const QImage thumbnail = makeThumbnail(turned, limit);
        const QSize expected = limit == 1000 ? QSize(200, 400) : QSize(50, 100);
        ASSERT_EQ(thumbnail.size(), expected) << limit;
        // A quarter turn clockwise brings the left half to the top.
        EXPECT_TRUE(isMostlyRed(thumbnail.pixel(expected.width() / 2, expected.height() / 4))) << limit;
        EXPECT_FALSE(isMostlyRed(thumbnail.pixel(expected.width() / 2, expected.height() * 3 / 4))) << limit;
    }
}

TEST(MakeThumbnailTest, givesNothingForBytesThatAreNoPicture)
{
    QByteArray truncatedPng = encoded(halves({64, 64}), "png");
    truncatedPng.truncate(20);
    for (const QByteArray& bytes : {QByteArray(), QByteArray("not a picture at all"), truncatedPng})
        EXPECT_TRUE(makeThumbnail(bytes, 1000).isNull()) << bytes.toStdString();
}

} // namespace
} // namespace quorvel
