#include "app/settings_pages.h"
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

TEST(DesktopApplicationChoice, anEntryNamesItsApplicationAsTheAgentTablesDo)
{
    QTemporaryDir folder;
    struct Case {
        QString fileName;
        QByteArray text;
        std::optional<QString> identifier;
        bool browser;
    };
    const QList<Case> cases = {
        {QStringLiteral("org.xfce.mousepad.desktop"), application, QStringLiteral("org.xfce.mousepad"), false},
        {QStringLiteral("firefox-esr.desktop"), application, QStringLiteral("org.mozilla.firefox"), true},
        {QStringLiteral("chromium.desktop"), application, QStringLiteral("org.chromium.Chromium"), true},
        {QStringLiteral("org.gnome.Epiphany.desktop"), browser, QStringLiteral("org.gnome.Epiphany"), true},
        // Channels the identifier table does not know are browsers by their category alone.
        {QStringLiteral("google-chrome-beta.desktop"), browser, QStringLiteral("google-chrome-beta"), true},
        {QStringLiteral("torbrowser.desktop"), browser, QStringLiteral("torbrowser"), true},
        {QStringLiteral("org.example.Chat.desktop"), application + "Categories=Network;Chat;\n",
         QStringLiteral("org.example.Chat"), false},
        {QStringLiteral("cursor.desktop"), application, QStringLiteral("com.todesktop.230313mzl4w4u92"), false},
        {QStringLiteral("link.desktop"), "[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.org\n",
         std::nullopt, false},
        {QStringLiteral("hidden.desktop"), "[Desktop Entry]\nType=Application\nName=Gone\nExec=true\nHidden=true\n",
         std::nullopt, false},
        {QStringLiteral("notes.txt"), application, std::nullopt, false},
    };
    for (const Case& example : cases) {
        const QString path = writeEntry(folder, example.fileName, example.text);
        const auto identifier = desktopEntryApplicationID(path);
        EXPECT_EQ(identifier, example.identifier) << example.fileName.toStdString();
        if (identifier) {
            EXPECT_EQ(isWebBrowser(*identifier, path), example.browser) << example.fileName.toStdString();
        }
    }
    EXPECT_EQ(desktopEntryApplicationID(folder.filePath(QStringLiteral("missing.desktop"))), std::nullopt);
}

} // namespace
} // namespace quorvel
