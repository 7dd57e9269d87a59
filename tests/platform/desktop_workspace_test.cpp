#include "platform/linux/desktop_workspace.h"
#include "support/bare_x_server.h"
#include "support/real_desktop.h"
#include "support/x11_test_client.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QStandardPaths>

#include <signal.h>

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
    const QString withPicture =
        writeEntry(QStringLiteral("org.example.Notes"), "Name=Notes\nIcon = " + picture.toUtf8());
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

TEST_F(DesktopWorkspaceTest, theAgentSearchReadsTheTopOfTheApplicationsFolders)
{
    const DesktopWorkspace workspace;
    const ApplicationFolders searched = workspace.applicationFolders();
    EXPECT_EQ(searched.folders, QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation));
    EXPECT_EQ(searched.entrySuffix, QStringLiteral(".desktop"));
}

TEST_F(DesktopWorkspaceTest, installedTerminalsBrowsersAndAgentsCarryTheModelsIdentifiers)
{
    const QString kitty = writeEntry(QStringLiteral("kitty"), "Name=kitty\nExec=kitty");
    writeEntry(QStringLiteral("org.example.Tool"), "Name=Tool\nExec=tool\nNoDisplay=true");
    DesktopWorkspace workspace;
    EXPECT_EQ(workspace.applicationPath(QStringLiteral("com.apple.Terminal")), kitty);
    EXPECT_EQ(workspace.applicationPath(QStringLiteral("kitty")), std::nullopt);
    EXPECT_EQ(workspace.applicationPath(QStringLiteral("org.example.Tool")), std::nullopt) << "kept out of menus";

    // An entry installed while the application runs is seen at the next question.
    const QString notes = writeEntry(QStringLiteral("org.example.Notes"), "Name=Notes\nExec=notes");
    EXPECT_TRUE(test::RealDesktop::waitUntil(
        [&] { return workspace.applicationPath(QStringLiteral("org.example.Notes")) == notes; }));
}

using test::RealDesktop;

std::optional<RunningApplication> runningWithPid(const Workspace& workspace, qint64 pid)
{
    for (const RunningApplication& application : workspace.runningApplications())
        if (application.processIdentifier == pid)
            return application;
    return std::nullopt;
}

QList<qint32> pidsOf(const QSignalSpy& spy)
{
    QList<qint32> pids;
    for (const QList<QVariant>& arguments : spy)
        pids.append(arguments.first().value<RunningApplication>().processIdentifier);
    return pids;
}

// Waits a moment for any late event; it would be announced by now.
void letLateEventsArrive()
{
    RealDesktop::waitUntil([] { return false; }, std::chrono::milliseconds(400));
}

TEST(DesktopWorkspaceOnARealDesktopTest, listsActivatesAndSeesTheEndOfRealApplications)
{
    QUORVEL_REQUIRE_REAL_DESKTOP();
    RealDesktop& desktop = *RealDesktop::shared();
    DesktopWorkspace workspace(desktop.display());
    QSignalSpy launched(&workspace, &Workspace::didLaunchApplication);
    QSignalSpy activated(&workspace, &Workspace::didActivateApplication);
    QSignalSpy ended(&workspace, &Workspace::didTerminateApplication);

    QProcess* editor = desktop.launch(QStringLiteral("mousepad"));
    QProcess* terminal = desktop.launch(QStringLiteral("xterm"));
    ASSERT_TRUE(editor && terminal) << "mousepad and xterm are needed";
    ASSERT_TRUE(RealDesktop::waitUntil([&] {
        return runningWithPid(workspace, editor->processId()) && runningWithPid(workspace, terminal->processId());
    }));

    const RunningApplication editorApp = *runningWithPid(workspace, editor->processId());
    EXPECT_EQ(editorApp.bundleIdentifier, QStringLiteral("org.xfce.mousepad"));
    EXPECT_EQ(editorApp.localizedName, QStringLiteral("Mousepad"));
    EXPECT_EQ(editorApp.activationPolicy, ActivationPolicy::regular);
    EXPECT_TRUE(editorApp.bundlePath.endsWith(QStringLiteral("/org.xfce.mousepad.desktop")))
        << editorApp.bundlePath.toStdString();
    // The icon theme a desktop session names; the offscreen platform of the tests has none.
    QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
    QIcon::setThemeName(QStringLiteral("hicolor"));
    EXPECT_FALSE(workspace.iconForFile(editorApp.bundlePath).isNull());
    const RunningApplication terminalApp = *runningWithPid(workspace, terminal->processId());
    EXPECT_EQ(terminalApp.bundleIdentifier, QStringLiteral("com.apple.Terminal"));
    EXPECT_EQ(terminalApp.localizedName, QStringLiteral("XTerm"));
    EXPECT_TRUE(pidsOf(launched).contains(qint32(editor->processId())));
    EXPECT_TRUE(pidsOf(launched).contains(qint32(terminal->processId())));
    EXPECT_EQ(workspace.runningApplications().first(), workspace.currentApplication())
        << "this application, without a window, runs too";

    // Activation: the window comes to the front and is announced once.
    ASSERT_TRUE(workspace.activate(terminalApp));
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return workspace.frontmostApplication() == terminalApp; }));
    letLateEventsArrive();
    activated.clear();
    ASSERT_TRUE(workspace.activate(editorApp));
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return workspace.frontmostApplication() == editorApp; }));
    letLateEventsArrive();
    EXPECT_EQ(pidsOf(activated), QList<qint32>{qint32(editor->processId())});

    // Closing the terminal ends it.
    desktop.end(terminal);
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return pidsOf(ended).contains(qint32(terminalApp.processIdentifier)); }));
    EXPECT_TRUE(ended.last().first().value<RunningApplication>().isTerminated);
    EXPECT_EQ(ended.last().first().value<RunningApplication>().bundleIdentifier, QStringLiteral("com.apple.Terminal"));
    EXPECT_FALSE(runningWithPid(workspace, terminalApp.processIdentifier));
    desktop.end(editor);
}

// A panel of this application (the Send list, say) that takes the keys floats over the
// application the user works in, which stays the front one; an ordinary window of its own
// brings this application to the front.
TEST(DesktopWorkspaceOnARealDesktopTest, aPanelOfThisApplicationLeavesTheFrontApplicationAsItWas)
{
    QUORVEL_REQUIRE_REAL_DESKTOP();
    RealDesktop& desktop = *RealDesktop::shared();
    DesktopWorkspace workspace(desktop.display());
    QProcess* editor = desktop.launch(QStringLiteral("mousepad"));
    ASSERT_TRUE(editor) << "mousepad is needed";
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return runningWithPid(workspace, editor->processId()).has_value(); }));
    const RunningApplication editorApp = *runningWithPid(workspace, editor->processId());
    const RunningApplication self = workspace.currentApplication();

    test::X11TestClient client(desktop.display());
    const auto activeWindow = [&] {
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(client.connection,
                                   xcb_get_property(client.connection, 0, client.root,
                                                    client.atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1),
                                   nullptr);
        const xcb_window_t active = reply && xcb_get_property_value_length(reply) == 4
            ? *static_cast<const xcb_window_t*>(xcb_get_property_value(reply))
            : XCB_NONE;
        std::free(reply);
        return active;
    };
    const struct {
        const char* type;
        std::optional<RunningApplication> front;
    } cases[] = {
        {"_NET_WM_WINDOW_TYPE_UTILITY", editorApp},
        {"_NET_WM_WINDOW_TYPE_NORMAL", self},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(workspace.activate(editorApp));
        ASSERT_TRUE(RealDesktop::waitUntil([&] { return workspace.frontmostApplication() == editorApp; }));
        const xcb_window_t window = client.create({100, 100, 300, 200});
        client.setCardinals(window, "_NET_WM_PID", {quint32(self.processIdentifier)});
        client.setAtoms(window, "_NET_WM_WINDOW_TYPE", {c.type});
        client.map(window);
        client.sync();
        ASSERT_TRUE(RealDesktop::waitUntil([&] {
            if (activeWindow() == window)
                return true;
            workspace.activate(self);
            return false;
        })) << "the window has the keys";
        letLateEventsArrive();
        EXPECT_EQ(workspace.frontmostApplication(), c.front);
        xcb_destroy_window(client.connection, window);
        client.sync();
    }
    desktop.end(editor);
}

TEST(DesktopWorkspaceWithoutAWindowManagerTest, listsTheMappedWindowsAndActivatesByFocus)
{
    test::BareXServer server;
    if (server.display().isEmpty())
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "no Xvfb to run an X server";
    test::X11TestClient client(server.display());
    DesktopWorkspace workspace(server.display());
    QSignalSpy launched(&workspace, &Workspace::didLaunchApplication);
    QSignalSpy activated(&workspace, &Workspace::didActivateApplication);
    QSignalSpy ended(&workspace, &Workspace::didTerminateApplication);

    // Process numbers above the kernel's highest: no such processes, only their windows.
    constexpr quint32 terminalPid = 4194400, probePid = 4194401;
    const auto window = [&](const QByteArray& wmClass, std::optional<quint32> pid) {
        const xcb_window_t made = client.create({10, 10, 200, 100});
        if (!wmClass.isEmpty())
            client.setText(made, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, wmClass);
        if (pid)
            client.setCardinals(made, "_NET_WM_PID", {*pid});
        client.map(made);
        return made;
    };
    window(QByteArray("kitty\0kitty\0", 12), terminalPid);
    const xcb_window_t probe = window(QByteArray("probe\0Probe\0", 12), probePid);
    window({}, std::nullopt); // a toolkit's helper window, no application
    client.sync();

    ASSERT_TRUE(test::RealDesktop::waitUntil([&] { return launched.size() == 2; }));
    const auto terminalApp = runningWithPid(workspace, terminalPid);
    const auto probeApp = runningWithPid(workspace, probePid);
    ASSERT_TRUE(terminalApp && probeApp);
    EXPECT_EQ(terminalApp->bundleIdentifier, QStringLiteral("com.apple.Terminal"));
    EXPECT_EQ(terminalApp->localizedName, QStringLiteral("kitty"));
    EXPECT_EQ(probeApp->bundleIdentifier, QString()) << "no desktop entry names it";
    EXPECT_EQ(probeApp->localizedName, QStringLiteral("Probe"));
    EXPECT_EQ(workspace.runningApplications().size(), 3) << "with this application";

    ASSERT_TRUE(workspace.activate(*terminalApp));
    ASSERT_TRUE(test::RealDesktop::waitUntil([&] { return workspace.frontmostApplication() == terminalApp; }));
    letLateEventsArrive();
    EXPECT_EQ(pidsOf(activated), QList<qint32>{qint32(terminalPid)});

    xcb_destroy_window(client.connection, probe);
    client.sync();
    ASSERT_TRUE(test::RealDesktop::waitUntil([&] { return !ended.isEmpty(); }));
    EXPECT_EQ(pidsOf(ended), QList<qint32>{qint32(probePid)});
}

// A window manager that quits leaves its client list and active window on the root; the
// windows are the server's own again and the focus says which one is in front.
TEST(DesktopWorkspaceWithoutAWindowManagerTest, aWindowManagerThatQuitLeavesTheFocusToTell)
{
    test::BareXServer server;
    if (server.display().isEmpty())
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "no Xvfb to run an X server";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(server.display()));
    QProcess manager;
    manager.setProcessEnvironment(environment);
    manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!manager.waitForStarted())
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "openbox is not installed";
    test::X11TestClient client(server.display());
    constexpr quint32 editorPid = 4194402, terminalPid = 4194403;
    const auto window = [&](const QByteArray& wmClass, quint32 pid) {
        const xcb_window_t made = client.create({10, 10, 200, 100});
        client.setText(made, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, wmClass);
        client.setCardinals(made, "_NET_WM_PID", {pid});
        client.map(made);
        return made;
    };
    const auto managedCount = [&] {
        const xcb_get_property_cookie_t cookie = xcb_get_property(
            client.connection, 0, client.root, client.atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 64);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(client.connection, cookie, nullptr);
        const int count = reply ? xcb_get_property_value_length(reply) / 4 : 0;
        std::free(reply);
        return count;
    };
    window(QByteArray("mousepad\0Mousepad\0", 18), editorPid);
    window(QByteArray("xterm\0XTerm\0", 12), terminalPid);
    client.sync();
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return managedCount() == 2; })) << "the window manager runs";
    DesktopWorkspace workspace(server.display());
    ASSERT_TRUE(runningWithPid(workspace, editorPid) && runningWithPid(workspace, terminalPid));

    manager.terminate();
    ASSERT_TRUE(manager.waitForFinished(5000));
    ASSERT_TRUE(RealDesktop::waitUntil([&] {
        return runningWithPid(workspace, editorPid) && runningWithPid(workspace, terminalPid);
    })) << "still running once the window manager is gone";
    const auto editor = runningWithPid(workspace, editorPid);
    ASSERT_TRUE(workspace.activate(*editor));
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return workspace.frontmostApplication() == editor; }))
        << "the focus moved to the editor and makes it the front application";
}

TEST(DesktopWorkspaceOnARealDesktopTest, launchesAnApplicationFromItsDesktopEntry)
{
    QUORVEL_REQUIRE_REAL_DESKTOP();
    RealDesktop& desktop = *RealDesktop::shared();
    DesktopWorkspace workspace(desktop.display());
    QSignalSpy launched(&workspace, &Workspace::didLaunchApplication);
    std::optional<QString> path;
    for (const InstalledApplication& application : workspace.installedApplications())
        if (application.path.endsWith(QStringLiteral("/debian-xterm.desktop")))
            path = application.path;
    ASSERT_TRUE(path) << "xterm's desktop entry is needed";

    ASSERT_TRUE(workspace.openApplication(*path));
    const auto started = [&]() -> std::optional<RunningApplication> {
        for (const QList<QVariant>& arguments : launched)
            if (const auto application = arguments.first().value<RunningApplication>();
                application.bundleIdentifier == QStringLiteral("com.apple.Terminal"))
                return application;
        return std::nullopt;
    };
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return started().has_value(); }));
    QSignalSpy ended(&workspace, &Workspace::didTerminateApplication);
    ASSERT_GT(started()->processIdentifier, 0);
    ::kill(started()->processIdentifier, SIGTERM);
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return pidsOf(ended).contains(started()->processIdentifier); }));
    EXPECT_FALSE(workspace.openApplication(QStringLiteral("/nowhere/gone.desktop")));
}

} // namespace
} // namespace quorvel
