#include "platform/web_browsers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// A desktop entry file as an applications folder holds it.
QString writeEntry(const QTemporaryDir& folder, const QString& fileName, const QByteArray& text)
{
    const QString path = folder.filePath(fileName);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

const QByteArray application = "[Desktop Entry]\nType=Application\nName=Some App\nExec=true\n";
const QByteArray browser = application + "Categories=Network;WebBrowser;\n";

TEST(DesktopApplicationChoice, aBrowserIsToldByItsEntrysCategoryOrByTheKnownIdentifiers)
{
    QTemporaryDir folder;
    struct Case {
        QString identifier;
        QString fileName;
        QByteArray text;
        bool browser;
    };
    const QList<Case> cases = {
        {QStringLiteral("org.xfce.mousepad"), QStringLiteral("org.xfce.mousepad.desktop"), application, false},
        {QStringLiteral("org.mozilla.firefox"), QStringLiteral("firefox-esr.desktop"), application, true},
        {QStringLiteral("org.chromium.Chromium"), QStringLiteral("chromium.desktop"), application, true},
        {QStringLiteral("org.gnome.Epiphany"), QStringLiteral("org.gnome.Epiphany.desktop"), browser, true},
        // Channels the identifier table does not know are browsers by their category alone.
        {QStringLiteral("google-chrome-beta"), QStringLiteral("google-chrome-beta.desktop"), browser, true},
        {QStringLiteral("torbrowser"), QStringLiteral("torbrowser.desktop"), browser, true},
        {QStringLiteral("org.example.Chat"), QStringLiteral("org.example.Chat.desktop"),
         application + "Categories=Network;Chat;\n", false},
    };
    for (const Case& example : cases) {
        const QString path = writeEntry(folder, example.fileName, example.text);
        EXPECT_EQ(isWebBrowser(example.identifier, path), example.browser) << example.fileName.toStdString();
    }
    EXPECT_TRUE(isWebBrowser(QStringLiteral("org.mozilla.firefox"), QString())) << "known without an entry";
    EXPECT_FALSE(isWebBrowser(QStringLiteral("torbrowser"), QString())) << "unknown without an entry";
}

} // namespace
} // namespace quorvel
