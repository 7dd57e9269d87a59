#pragma once

#include "platform/color_scheme.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QMap>
#include <QSet>
#include <QString>

namespace quorvel::test {

// Pictures of the main window's pages saved for a person to look at, kept by name and look
// so that the test checks what each must show: something drawn over the backdrop, a dark
// look that is darker than the light one, and the differences its arrangements make.
class SavedPictures {
public:
    // Saves `picture` as "<name>-<look>.png" in the screenshots folder and keeps it.
    void keep(const QString& name, ColorScheme scheme, const QImage& picture)
    {
        const QDir folder(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
        ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
        EXPECT_TRUE(picture.save(folder.filePath(QStringLiteral("%1-%2.png").arg(name, lookName(scheme)))));
        pictures.insert(key(name, scheme), picture.convertToFormat(QImage::Format_RGB32));
    }

    // Every name was kept in both looks, each picture shows more than one flat colour, and
    // the dark one is darker on the whole.
    void expectBothLooksDrawn() const
    {
        QSet<QString> names;
        for (auto kept = pictures.begin(); kept != pictures.end(); ++kept)
            names.insert(kept.key().section(QLatin1Char('/'), 0, 0));
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            const QImage light = pictures.value(key(name, ColorScheme::light));
            const QImage dark = pictures.value(key(name, ColorScheme::dark));
            ASSERT_FALSE(light.isNull() || dark.isNull()) << "kept in both looks";
            EXPECT_EQ(light.size(), dark.size());
            EXPECT_GT(meanGray(light), meanGray(dark) + 40) << "the dark look is dark";
            for (const QImage* picture : {&light, &dark})
                EXPECT_GE(colourCount(*picture), 16) << "something is drawn over the backdrop";
        }
    }

    // The pictures `first` and `second` differ in both looks.
    void expectDiffer(const QString& first, const QString& second) const
    {
        for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            const QImage one = pictures.value(key(first, scheme));
            const QImage other = pictures.value(key(second, scheme));
            ASSERT_FALSE(one.isNull() || other.isNull()) << first.toStdString() << ", " << second.toStdString();
            EXPECT_NE(one, other) << first.toStdString() << " and " << second.toStdString() << " look alike in "
                                  << lookName(scheme).toStdString();
        }
    }

private:
    static QString lookName(ColorScheme scheme)
    {
        return scheme == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light");
    }
    static QString key(const QString& name, ColorScheme scheme) { return name + QLatin1Char('/') + lookName(scheme); }

    static double meanGray(const QImage& picture)
    {
        double sum = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                sum += qGray(picture.pixel(x, y));
        return sum / double(qMax(1, picture.width() * picture.height()));
    }

    static int colourCount(const QImage& picture)
    {
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height() && colours.size() < 16; ++y)
            for (int x = 0; x < picture.width(); ++x)
                colours.insert(picture.pixel(x, y));
        return int(colours.size());
    }

    QMap<QString, QImage> pictures;
};

} // namespace quorvel::test
