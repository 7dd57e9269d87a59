#include "panels/bundled_fonts.h"
#include "panels/typeface.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>

namespace quorvel {
namespace {

class BundledFontsTest : public testing::Test {
protected:
    void SetUp() override { QFontDatabase::removeAllApplicationFonts(); }
    void TearDown() override { QFontDatabase::removeAllApplicationFonts(); }

    static bool isAvailable(const QString& family) { return QFontDatabase::families().contains(family); }
};

TEST_F(BundledFontsTest, theApplicationsOwnFontsAreUsableByFamilyName)
{
    registerBundledFonts();

    EXPECT_TRUE(isAvailable(youngSerifFamily()));
    EXPECT_TRUE(isAvailable(vt323Family()));
    EXPECT_EQ(QFontInfo(Typeface::panelTitle()).family(), youngSerifFamily());
}

TEST_F(BundledFontsTest, aMissingFileIsSkippedAndTheOtherStillRegisters)
{
    struct Case {
        QString present;
        QString missing;
    };
    const Case cases[] = {
        {QStringLiteral("YoungSerif"), QStringLiteral("VT323")},
        {QStringLiteral("VT323"), QStringLiteral("YoungSerif")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.present.toStdString());
        QFontDatabase::removeAllApplicationFonts();
        QTemporaryDir folder;
        const QString file = test.present + QStringLiteral(".ttf");
        ASSERT_TRUE(QFile::copy(QDir(bundledFontsFolder()).filePath(file), QDir(folder.path()).filePath(file)));

        registerBundledFonts(folder.path());

        const auto family = [](const QString& name) {
            return name == QStringLiteral("VT323") ? vt323Family() : youngSerifFamily();
        };
        EXPECT_TRUE(isAvailable(family(test.present)));
        EXPECT_FALSE(isAvailable(family(test.missing)));
    }
}

TEST_F(BundledFontsTest, aFolderWithoutFontsChangesNothing)
{
    QTemporaryDir empty;
    registerBundledFonts(empty.path());
    EXPECT_FALSE(isAvailable(youngSerifFamily()));
}

} // namespace
} // namespace quorvel
