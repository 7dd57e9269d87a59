#include "platform/linux/desktop_workspace.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>

namespace quorvel {
namespace {

// Desktop entries in this test process's own applications folder.
class DesktopWorkspaceTest : public testing::Test {
protected:
    QDir folder{QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation)};

    QString writeEntry(const QString& id, const QByteArray& lines)
    {
        folder.mkpath(QStringLiteral("."));
        const QString path = folder.filePath(id + QStringLiteral(".desktop"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\n" + lines + "\n[Desktop Action New]\nIcon=elsewhere\n");
        return path;
    }
};

TEST_F(DesktopWorkspaceTest, anEntrysIconComesFromItsIconKey)
{
    const QString picture = folder.filePath(QStringLiteral("notes.png"));
    folder.mkpath(QStringLiteral("."));
    QImage square(32, 32, QImage::Format_ARGB32);
    square.fill(Qt::darkCyan);
    ASSERT_TRUE(square.save(picture));
    const QString withPicture = writeEntry(QStringLiteral("org.example.Notes"),
                                           "Name=Notes\nIcon = " + picture.toUtf8());
    const QString without = writeEntry(QStringLiteral("org.example.Plain"), "Name=Plain");
    const QString missingPicture = writeEntry(QStringLiteral("org.example.Gone"), "Name=Gone\nIcon=/nowhere/gone.png");

    const DesktopWorkspace workspace;
    EXPECT_EQ(workspace.applicationPath(QStringLiteral("org.example.Notes")), withPicture);
    const QIcon icon = workspace.iconForFile(withPicture);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(QSize(32, 32)).toImage().pixelColor(16, 16), QColor(Qt::darkCyan));
    EXPECT_TRUE(workspace.iconForFile(without).isNull()) << "an action's icon is not the entry's";
    EXPECT_TRUE(workspace.iconForFile(missingPicture).isNull());
}

} // namespace
} // namespace quorvel
