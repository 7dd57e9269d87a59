#include "capture/png_encoding.h"

#include <gtest/gtest.h>

#include <QtEndian>

namespace quorvel {
namespace {

// The concatenated, inflated image data of a PNG: one filter byte before every row.
QByteArray inflatedRows(const QByteArray& png, qsizetype expectedSize)
{
    QByteArray compressed;
    qsizetype at = 8; // after the signature
    while (at + 8 <= png.size()) {
        const auto length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "IDAT")
            compressed += png.mid(at + 8, qsizetype(length));
        at += 12 + qsizetype(length);
    }
    QByteArray sized(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(expectedSize), sized.data());
    return qUncompress(sized + compressed);
}

QImage pattern(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor(x * 7 % 256, y * 13 % 256, (x ^ y) % 256, 128 + (x + y) % 128));
    return image;
}

TEST(PngEncodingTest, decodesToTheSamePixelsWithEveryRowUnfiltered)
{
    struct Case {
        const char* name;
        QImage::Format format;
        int bytesPerPixel;
    };
    for (const Case& c : {Case{"opaque", QImage::Format_RGB32, 3}, Case{"with alpha", QImage::Format_ARGB32, 4},
                          Case{"grey", QImage::Format_Grayscale8, 3}}) {
        SCOPED_TRACE(c.name);
        const QImage original = pattern(37, 23, c.format);
        const auto png = encodePNG(original);
        ASSERT_TRUE(png);
        const QImage decoded = QImage::fromData(*png, "PNG");
        ASSERT_EQ(decoded.size(), original.size());
        EXPECT_EQ(decoded.convertToFormat(QImage::Format_ARGB32), original.convertToFormat(QImage::Format_ARGB32));

        const qsizetype stride = 1 + 37 * c.bytesPerPixel;
        const QByteArray rows = inflatedRows(*png, stride * 23);
        ASSERT_EQ(rows.size(), stride * 23);
        for (int y = 0; y < 23; ++y)
            EXPECT_EQ(rows.at(y * stride), 0) << "row " << y;
    }
}

TEST(PngEncodingTest, givesNoneForAnEmptyImage)
{
    EXPECT_FALSE(encodePNG(QImage()));
    EXPECT_FALSE(encodePNG(QImage(0, 5, QImage::Format_RGB32)));
}

} // namespace
} // namespace quorvel
