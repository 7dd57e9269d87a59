#include "capture/png_encoding.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QRandomGenerator>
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
        QSize size;
    };
    // Pictures of more than a megabyte are compressed in pieces that must join up.
    for (const Case& c :
         {Case{"opaque", QImage::Format_RGB32, 3, {37, 23}}, Case{"with alpha", QImage::Format_ARGB32, 4, {37, 23}},
          Case{"grey", QImage::Format_Grayscale8, 3, {37, 23}},
          Case{"opaque, in pieces", QImage::Format_RGB32, 3, {700, 1100}},
          Case{"premultiplied alpha, in pieces", QImage::Format_ARGB32_Premultiplied, 4, {900, 700}}}) {
        SCOPED_TRACE(c.name);
        const QImage original = pattern(c.size.width(), c.size.height(), c.format);
        const auto png = encodePNG(original);
        ASSERT_TRUE(png);
        const QImage decoded = QImage::fromData(*png, "PNG");
        ASSERT_EQ(decoded.size(), original.size());
        EXPECT_EQ(decoded.convertToFormat(QImage::Format_ARGB32), original.convertToFormat(QImage::Format_ARGB32));

        const qsizetype stride = 1 + c.size.width() * c.bytesPerPixel;
        const QByteArray rows = inflatedRows(*png, stride * c.size.height());
        ASSERT_EQ(rows.size(), stride * c.size.height());
        for (int y = 0; y < c.size.height(); ++y)
            ASSERT_EQ(rows.at(y * stride), 0) << "row " << y;
    }
}

TEST(PngEncodingTest, makesAScreenOfTextAsSmallAsOneMiddleLevelDeflateDoes)
{
    // Lines of words in no repeating order, as prose shows: the fastest deflate finds too
    // few of the repeats that lie farther back.
    QImage screen(1600, 900, QImage::Format_RGB32);
    screen.fill(Qt::white);
    QPainter painter(&screen);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 30));
    const QStringList words = {QStringLiteral("the"),     QStringLiteral("quick"),   QStringLiteral("brown"),
                               QStringLiteral("invoice"), QStringLiteral("March"),   QStringLiteral("address"),
                               QStringLiteral("window"),  QStringLiteral("picture"), QStringLiteral("reading"),
                               QStringLiteral("while"),   QStringLiteral("number"),  QStringLiteral("drags")};
    QRandomGenerator pick(7);
    for (int baseline = 16; baseline < screen.height(); baseline += 18) {
        QString line;
        while (line.size() < 180)
            line += words.at(pick.bounded(int(words.size()))) + u' ';
        painter.drawText(8 + pick.bounded(5), baseline, line);
    }
    painter.end();
    const auto png = encodePNG(screen);
    ASSERT_TRUE(png);
    const qsizetype stride = 1 + screen.width() * 3;
    const QByteArray rows = inflatedRows(*png, stride * screen.height());
    ASSERT_EQ(rows.size(), stride * screen.height());
    EXPECT_LE(double(png->size()), 1.05 * double(qCompress(rows, 6).size()));
}

TEST(PngEncodingTest, givesNoneForAnEmptyImage)
{
    EXPECT_FALSE(encodePNG(QImage()));
    EXPECT_FALSE(encodePNG(QImage(0, 5, QImage::Format_RGB32)));
}

} // namespace
} // namespace quorvel
