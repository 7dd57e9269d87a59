#include "platform/linux/desktop_entry.h"
#include "platform/linux/desktop_entry_launcher.h"
#include "platform/linux/linux_application_identity.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace quorvel {
namespace {

DesktopEntry entryWith(const QString& exec)
{
    DesktopEntry entry;
    entry.id = QStringLiteral("org.example.Notes");
    entry.path = QStringLiteral("/usr/share/applications/org.example.Notes.desktop");
    entry.name = QStringLiteral("Notes");
    entry.icon = QStringLiteral("notes");
    entry.exec = exec;
    return entry;
}

TEST(DesktopEntryLauncherTest, splitsTheCommandAndExpandsFieldCodesWithoutFiles)
{
    struct Case {
        const char* exec;
        QList<const char*> command; // empty: not launched
    };
    const QList<Case> cases = {
        {"notes %U", {"notes"}},
        {"notes --new-window %f", {"notes", "--new-window"}},
        {"notes --open=%u", {"notes", "--open="}},
        {"notes %i --title %c", {"notes", "--icon", "notes", "--title", "Notes"}},
        {"notes --from %k", {"notes", "--from", "/usr/share/applications/org.example.Notes.desktop"}},
        {"notes 100%%", {"notes", "100%"}},
        {"notes %d %D %n %N %v %m", {"notes"}},
        // Quoted words are taken as they are: no splitting, no field codes, no shell.
        {R"("/opt/My Notes/notes" "a \"b\" \\c \$HOME" %F)", {"/opt/My Notes/notes", R"(a "b" \c $HOME)"}},
        {"notes ; rm -rf ~ $(id) `id`", {"notes", ";", "rm", "-rf", "~", "$(id)", "`id`"}},
        {"  notes\t--quiet  ", {"notes", "--quiet"}},
        {"notes %x", {}},
        {"notes 50%", {}},
        {R"("notes --open)", {}},
        {"%U", {}},
        {"", {}},
    };
    for (const Case& example : cases) {
        std::optional<QStringList> expected;
        for (const char* word : example.command)
            expected = expected.value_or(QStringList()) << QString::fromUtf8(word);
        EXPECT_EQ(launchCommand(entryWith(QString::fromUtf8(example.exec))), expected) << example.exec;
    }

    DesktopEntry iconless = entryWith(QStringLiteral("notes %i"));
    iconless.icon.clear();
    EXPECT_EQ(launchCommand(iconless), QStringList{QStringLiteral("notes")});
}

TEST(DesktopEntryTest, readsTheMainGroupInTheUsersLanguageAndSkipsWhatIsNoApplication)
{
    QTemporaryDir system, user;
    const auto write = [](const QTemporaryDir& folder, const QString& name, const QByteArray& text) {
        QDir(folder.path()).mkpath(QFileInfo(folder.filePath(name)).path());
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write(system, QStringLiteral("org.example.Notes.desktop"),
          "# notes\n[Desktop Entry]\nType=Application\nName=Notes\nName[fr]=Bloc-notes\nName[fr_CA]=Calepin\n"
          "Exec=notes\\s--new %U\nStartupWMClass=NotesWindow\nNoDisplay=true\n"
          "[Desktop Action New]\nName=Other\nExec=other\n");
    write(system, QStringLiteral("kde/konsole.desktop"),
          "[Desktop Entry]\nType=Application\nName=Konsole\nExec=konsole\n");
    write(system, QStringLiteral("link.desktop"), "[Desktop Entry]\nType=Link\nName=Link\nURL=https://example.org\n");
    write(system, QStringLiteral("gone.desktop"), "[Desktop Entry]\nType=Application\nName=Gone\nExec=gone\n");
    write(system, QStringLiteral("missing.desktop"),
          "[Desktop Entry]\nType=Application\nName=Missing\nExec=missing\nTryExec=/nowhere/missing\n");
    write(system, QStringLiteral("present.desktop"),
          "[Desktop Entry]\nType=Application\nName=Present\nExec=sh\nTryExec=sh\n");
    // The user's own copy hides the system's entry of the same id.
    write(user, QStringLiteral("gone.desktop"), "[Desktop Entry]\nType=Application\nName=Gone\nHidden=true\n");

    const QList<DesktopEntry> entries = desktopEntriesIn({user.path(), system.path()}, QStringLiteral("fr_BE"));
    QStringList ids;
    for (const DesktopEntry& entry : entries)
        ids.append(entry.id);
    ids.sort();
    EXPECT_EQ(
        ids,
        (QStringList{QStringLiteral("kde-konsole"), QStringLiteral("org.example.Notes"), QStringLiteral("present")}));

    const auto notes = readDesktopEntry(system.filePath(QStringLiteral("org.example.Notes.desktop")),
                                        QStringLiteral("org.example.Notes"), QStringLiteral("fr_BE"));
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->name, QStringLiteral("Bloc-notes"));
    EXPECT_EQ(notes->exec, QStringLiteral("notes --new %U"));
    EXPECT_EQ(notes->startupWMClass, QStringLiteral("NotesWindow"));
    EXPECT_TRUE(notes->noDisplay);
    EXPECT_EQ(readDesktopEntry(notes->path, notes->id, QStringLiteral("fr_CA"))->name, QStringLiteral("Calepin"));
    EXPECT_EQ(readDesktopEntry(notes->path, notes->id, QStringLiteral("de_DE"))->name, QStringLiteral("Notes"));
}

TEST(LinuxApplicationIdentityTest, namesApplicationsByTheirEntryOrByTheModelsIdentifier)
{
    const auto entry = [](const char* id, const char* name, const char* exec, const char* wmClass = "",
                          bool noDisplay = false) {
        DesktopEntry made;
        made.id = QString::fromLatin1(id);
        made.path = QStringLiteral("/usr/share/applications/%1.desktop").arg(made.id);
        made.name = QString::fromLatin1(name);
        made.exec = QString::fromLatin1(exec);
        made.startupWMClass = QString::fromLatin1(wmClass);
        made.noDisplay = noDisplay;
        return made;
    };
    const QList<DesktopEntry> entries = {
        entry("org.xfce.mousepad-settings", "Text Editor Settings", "mousepad --preferences", "", true),
        entry("org.xfce.mousepad", "Mousepad", "mousepad %U"),
        entry("debian-xterm", "XTerm", "xterm", "XTerm"),
        entry("firefox-esr", "Firefox ESR", "/usr/lib/firefox-esr/firefox-esr %u"),
        entry("org.gnome.Terminal", "Terminal", "gnome-terminal"),
        entry("code", "Visual Studio Code", "/usr/share/code/code --unity-launch %F", "Code"),
        entry("helper-settings", "Helper Settings", "helper --settings", "", true),
        entry("org.example.Helper", "Helper", "\"/opt/Helper App/helper\""),
    };
    struct Case {
        const char* instanceName;
        const char* className;
        const char* executable;
        const char* identifier;
        const char* name;
        const char* entryId;
    };
    const QList<Case> cases = {
        {"mousepad", "Mousepad", "/usr/bin/mousepad", "org.xfce.mousepad", "Mousepad", "org.xfce.mousepad"},
        {"xterm", "XTerm", "/usr/bin/xterm", "com.apple.Terminal", "XTerm", "debian-xterm"},
        {"Navigator", "firefox-esr", "/usr/lib/firefox-esr/firefox-esr", "org.mozilla.firefox", "Firefox ESR",
         "firefox-esr"},
        {"gnome-terminal-server", "Gnome-terminal", "/usr/libexec/gnome-terminal-server", "com.apple.Terminal",
         "Gnome-terminal", ""},
        {"code", "Code", "/usr/share/code/code", "code", "Visual Studio Code", "code"},
        {"helperd", "HelperD", "/opt/Helper App/helper", "org.example.Helper", "Helper", "org.example.Helper"},
        {"kitty", "kitty", "/usr/bin/kitty", "com.apple.Terminal", "kitty", ""},
        {"", "", "/opt/ghostty/bin/ghostty", "com.mitchellh.ghostty", "ghostty", ""},
        {"tool", "Tool", "/usr/local/bin/tool", "", "Tool", ""},
    };
    for (const Case& example : cases) {
        const WindowOwner owner{QString::fromLatin1(example.instanceName), QString::fromLatin1(example.className),
                                QString::fromLatin1(example.executable)};
        const ApplicationIdentity identity = identifyApplication(owner, entries);
        EXPECT_EQ(identity.identifier, QString::fromLatin1(example.identifier)) << example.executable;
        EXPECT_EQ(identity.name, QString::fromLatin1(example.name)) << example.executable;
        const QString entryId = QString::fromLatin1(example.entryId);
        EXPECT_EQ(identity.entryPath,
                  entryId.isEmpty() ? QString() : QStringLiteral("/usr/share/applications/%1.desktop").arg(entryId))
            << example.executable;
    }
}

TEST(LinuxApplicationIdentityTest, theCommonTerminalsBrowsersAndAgentsStandOnTheModelsIdentifiers)
{
    const QList<QPair<const char*, const char*>> known = {
        {"org.gnome.Terminal", "com.apple.Terminal"},
        {"org.kde.konsole", "com.apple.Terminal"},
        {"xfce4-terminal", "com.apple.Terminal"},
        {"kitty", "com.apple.Terminal"},
        {"Alacritty", "com.apple.Terminal"},
        {"org.wezfurlong.wezterm", "com.apple.Terminal"},
        {"com.gexperts.Tilix", "com.apple.Terminal"},
        {"debian-xterm", "com.apple.Terminal"},
        {"foot", "com.apple.Terminal"},
        {"com.mitchellh.ghostty", "com.mitchellh.ghostty"},
        {"firefox", "org.mozilla.firefox"},
        {"firefox-esr", "org.mozilla.firefox"},
        {"chromium", "org.chromium.Chromium"},
        {"google-chrome", "com.google.Chrome"},
        {"brave-browser", "com.brave.Browser"},
        {"vivaldi-stable", "com.vivaldi.Vivaldi"},
        {"microsoft-edge", "com.microsoft.edgemac"},
        {"opera", "com.operasoftware.Opera"},
        {"cursor", "com.todesktop.230313mzl4w4u92"},
        {"antigravity", "com.google.antigravity"},
        {"org.xfce.mousepad", ""},
        {"Navigator", ""},
    };
    for (const auto& [linuxName, identifier] : known)
        EXPECT_EQ(knownApplicationIdentifier(QString::fromLatin1(linuxName)), QString::fromLatin1(identifier))
            << linuxName;
}

} // namespace
} // namespace quorvel
