// Links and the command line on a real desktop: the running application, started as a
// session starts it, receives a "quorvel:" link opened by the desktop's own xdg-open through
// its installed desktop entry, and `quorvel send` run as a second process. Outside input
// must not act for the user: what it takes unasked waits in the preview, and nothing it
// starts presses Return.

#include "key_press_recorder.h"
#include "quorvel_session.h"
#include "support/desktop_parts.h"
#include "support/focused_text.h"
#include "support/named_elements.h"
#include "support/real_accessibility.h"
#include "tray_application_test.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdlib>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <xkbcommon/xkbcommon-keysyms.h>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

// One session of the application with its link handler installed in the session's own
// data folder, and the programs the tests start beside it.
class LinkRoad : public TrayApplicationTest {
protected:
    // The settings the application starts with: set up already, and `more`.
    void writeSettings(const QJsonObject& more)
    {
        QJsonObject settings{{QStringLiteral("hasFinishedOnboarding"), QJsonObject{{QStringLiteral("bool"), true}}}};
        for (auto entry = more.begin(); entry != more.end(); ++entry)
            settings.insert(entry.key(), entry.value());
        const QString path = QDir(quorvel->configFolder()).filePath(QStringLiteral("quorvel/app.quorvel.json"));
        QDir().mkpath(QFileInfo(path).path());
        QSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(settings).toJson());
        ASSERT_TRUE(file.commit());
    }

    // The session's environment, with no desktop environment named, so that xdg-open
    // takes its own way through the desktop entries. A failed hand-over must not start a
    // web browser with the link.
    QProcessEnvironment sessionEnvironment() const
    {
        QProcessEnvironment environment = desktop->applicationEnvironment();
        const QProcessEnvironment own = quorvel->environment();
        for (const QString& key : own.keys())
            environment.insert(key, own.value(key));
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "LXQT_SESSION_CONFIG"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("BROWSER"), QStringLiteral("false"));
        return environment;
    }

    struct Ended {
        int exitCode = -1;
        QString output;
    };

    // Runs a program of the session to its end; its output and error output together.
    Ended runToEnd(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.setProcessEnvironment(sessionEnvironment());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        const bool ended = process.waitForStarted(5000) &&
            RealDesktop::waitUntil([&] { return process.state() == QProcess::NotRunning; }, 30s);
        if (!ended) {
            process.kill();
            process.waitForFinished(3000);
            return {-1, QStringLiteral("%1 did not end").arg(program)};
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromLocal8Bit(process.readAll())};
    }

    // Installs the application's desktop entry as the session's handler of "quorvel:"
    // links, as `./run.sh` does for a user.
    void installLinkHandler()
    {
        const Ended installed =
            runToEnd(QStringLiteral(QUORVEL_INSTALL_DESKTOP_ENTRY), {QStringLiteral(QUORVEL_BINARY)});
        ASSERT_EQ(installed.exitCode, 0) << qPrintable(installed.output);
        const Ended handler =
            runToEnd(QStringLiteral("xdg-mime"),
                     {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/quorvel")});
        ASSERT_EQ(handler.output.trimmed(), QStringLiteral("app.quorvel.Quorvel.desktop"))
            << "the session's link handler";
    }

    // Opens a link as any program of the desktop would.
    void openLink(const QString& link)
    {
        const Ended opened = runToEnd(QStringLiteral("xdg-open"), {link});
        EXPECT_EQ(opened.exitCode, 0) << "xdg-open hands the link over: " << qPrintable(opened.output);
    }

    // Puts `text` on the clipboard from a program of its own, as copying in another
    // application does, and waits until the clipboard is that program's.
    bool copyElsewhere(const QString& text)
    {
        const QString source = exchange.filePath(QStringLiteral("copied.txt"));
        QSaveFile file(source);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
            return false;
        if (!launch(QStringLiteral("xclip"),
                    {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-quiet"),
                     QStringLiteral("-in"), source}))
            return false;
        X11TestClient& x11 = quorvel->x11();
        const xcb_atom_t clipboard = x11.atom("CLIPBOARD");
        return RealDesktop::waitUntil([&] {
            const auto reply = xcb_get_selection_owner_reply(
                x11.connection, xcb_get_selection_owner(x11.connection, clipboard), nullptr);
            const bool owned = reply && reply->owner != XCB_NONE;
            std::free(reply);
            return owned;
        });
    }

    // Starts the application and waits until its icon is in the tray.
    void startQuorvel()
    {
        ASSERT_TRUE(quorvel->start(QStringLiteral(QUORVEL_BINARY)));
        ASSERT_TRUE(RealDesktop::waitUntil([&] { return quorvel->trayIcon().has_value(); }, 20s))
            << "the icon is in the tray";
    }

    // Where the application shows a control of this name, once it does.
    std::optional<QRect> waitForShown(RealAccessibility& real, const QString& name,
                                      std::chrono::milliseconds timeout = 15s)
    {
        const AXElement application = real.accessibility.applicationElement(qint32(quorvel->process()->processId()));
        std::optional<QRect> frame;
        RealDesktop::waitUntil(
            [&] {
                const std::optional<AXElement> element = findNamed(real.accessibility, application, name);
                frame = element ? frameOf(real.accessibility, *element) : std::nullopt;
                return frame && !frame->isEmpty();
            },
            timeout);
        return frame && !frame->isEmpty() ? frame : std::nullopt;
    }

    // Starts `quorvel <link>` twice at once, as a script or two launchers would, and
    // waits until both have handed their links over.
    void openTwiceAtOnce(const QString& link)
    {
        QList<QProcess*> openers;
        for (int copy = 0; copy < 2; ++copy)
            openers.append(launch(QStringLiteral(QUORVEL_BINARY), {link}, quorvel->environment()));
        for (QProcess* opener : openers) {
            ASSERT_TRUE(opener);
            ASSERT_TRUE(RealDesktop::waitUntil([&] { return opener->state() == QProcess::NotRunning; }, 30s));
            EXPECT_EQ(opener->exitCode(), 0);
        }
    }

    // The process that listens for later copies in `folder`, as the socket tells it.
    static std::optional<qint32> listenerIn(const QString& folder)
    {
        QLocalSocket socket;
        socket.connectToServer(QDir(folder).filePath(QStringLiteral("quorvel.socket")));
        if (!socket.waitForConnected(2000))
            return std::nullopt;
        ucred credentials{};
        socklen_t length = sizeof credentials;
        if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
            return std::nullopt;
        socket.abort();
        return credentials.pid;
    }

    // Where the application with this process shows a control of this name, once it does.
    std::optional<QRect> waitForShownBy(RealAccessibility& real, qint32 process, const QString& name)
    {
        const AXElement application = real.accessibility.applicationElement(process);
        std::optional<QRect> frame;
        RealDesktop::waitUntil(
            [&] {
                const std::optional<AXElement> element = findNamed(real.accessibility, application, name);
                frame = element ? frameOf(real.accessibility, *element) : std::nullopt;
                return frame && !frame->isEmpty();
            },
            15s);
        return frame && !frame->isEmpty() ? frame : std::nullopt;
    }

    void saveShot(const QString& name)
    {
        const QString folder = QStringLiteral(QUORVEL_SHOTS);
        QDir().mkpath(folder);
        EXPECT_TRUE(grabScreen(quorvel->x11()).save(QDir(folder).filePath(name))) << qPrintable(name);
    }
};

TEST_F(LinkRoad, aLinkFromXdgOpenPastesTheClipboardOnlyOnceThePreviewIsConfirmedAndNeverPressesReturn)
{
    const QString words = QStringLiteral("Seven quiet otters");
    // Were the after-paste setting obeyed, Return would follow the paste.
    writeSettings(
        {{QStringLiteral("afterPaste"), QJsonObject{{QStringLiteral("text"), QStringLiteral("pasteAndSend")}}}});
    installLinkHandler();
    if (HasFatalFailure())
        return;

    QProcess* editor = startEditor();
    if (!editor)
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "mousepad is not installed";
    const auto editorID = qint32(editor->processId());
    RealAccessibility real(desktop->display());
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return focusedText(real.accessibility, editorID).has_value(); }, 20s))
        << "the editor shows its empty document";
    ASSERT_TRUE(copyElsewhere(words)) << "xclip holds the clipboard";
    startQuorvel();
    if (HasFatalFailure())
        return;

    X11TestClient& x11 = quorvel->x11();
    KeyPressRecorder keys(desktop->display());
    ASSERT_TRUE(keys.isRecording()) << "the X server reports raw key presses";
    const std::uint8_t returnKey = x11.keycodeOf(XKB_KEY_Return);
    const std::uint8_t enterKey = x11.keycodeOf(XKB_KEY_KP_Enter);
    const std::uint8_t vKey = x11.keycodeOf(XKB_KEY_v);
    keys.takePresses();

    openLink(QStringLiteral("quorvel://clipboard?to=mousepad"));
    const std::optional<QRect> paste = waitForShown(real, QStringLiteral("Paste"));
    if (!paste)
        saveShot(QStringLiteral("link_preview_missing.png"));
    ASSERT_TRUE(paste) << "the preview shows what the link would send";
    // Nothing reaches the editor while the preview waits for the user.
    EXPECT_FALSE(RealDesktop::waitUntil(
        [&] { return !focusedText(real.accessibility, editorID).value_or(QString()).isEmpty(); }, 1500ms))
        << "the text arrived before the preview was confirmed";
    EXPECT_FALSE(keys.takePresses().contains(vKey)) << "nothing was pasted before the preview was confirmed";
    saveShot(QStringLiteral("link_preview.png"));

    x11.click(paste->center());
    x11.sync();
    QString arrived;
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] {
            arrived = focusedText(real.accessibility, editorID).value_or(QString());
            return arrived.contains(words);
        },
        15s))
        << "the clipboard's text arrives in the editor: \"" << qPrintable(arrived) << '"';

    // A Return would come right after the paste; give it the time it would take.
    QList<std::uint8_t> pressed = keys.takePresses();
    RealDesktop::waitUntil(
        [&] {
            pressed.append(keys.takePresses());
            return pressed.contains(returnKey) || pressed.contains(enterKey);
        },
        2s);
    EXPECT_TRUE(pressed.contains(vKey)) << "the recorder saw the paste's Ctrl+V";
    EXPECT_FALSE(pressed.contains(returnKey)) << "Return was pressed";
    EXPECT_FALSE(pressed.contains(enterKey)) << "Enter was pressed";
    EXPECT_EQ(focusedText(real.accessibility, editorID).value_or(QString()), words)
        << "the editor holds the text alone, with no line break after it";
    saveShot(QStringLiteral("link_pasted_into_editor.png"));
}

TEST_F(LinkRoad, quorvelSendRunAsASecondProcessOpensTheSendList)
{
    writeSettings({});
    startQuorvel();
    if (HasFatalFailure())
        return;
    RealAccessibility real(desktop->display());
    ASSERT_FALSE(waitForShown(real, QStringLiteral("Area of the screen"), 0ms)) << "the Send list starts closed";

    const Ended sent = runToEnd(QStringLiteral(QUORVEL_BINARY),
                                {QStringLiteral("send"), QStringLiteral("--what"), QStringLiteral("list")});
    EXPECT_EQ(sent.exitCode, 0) << qPrintable(sent.output);
    EXPECT_TRUE(waitForShown(real, QStringLiteral("Area of the screen"))) << "the Send list opens with its actions";
    saveShot(QStringLiteral("command_line_send_list.png"));
}

TEST_F(LinkRoad, withLinksTurnedOffALinkAndTheCommandLineBothSayLinksAreTurnedOff)
{
    const QString turnedOff = QStringLiteral("Links are turned off");
    writeSettings({{QStringLiteral("allowLinks"), QJsonObject{{QStringLiteral("bool"), false}}}});
    installLinkHandler();
    if (HasFatalFailure())
        return;
    startQuorvel();
    if (HasFatalFailure())
        return;
    RealAccessibility real(desktop->display());
    X11TestClient& x11 = quorvel->x11();

    openLink(QStringLiteral("quorvel://screen?to=clipboard"));
    ASSERT_TRUE(waitForShown(real, turnedOff)) << "the link is refused with a reason";
    saveShot(QStringLiteral("links_turned_off.png"));
    // The panel's way out: the Shortcuts page, where links are switched on.
    const std::optional<QRect> settings = waitForShown(real, QStringLiteral("Settings"), 5s);
    ASSERT_TRUE(settings);
    x11.click(settings->center());
    x11.sync();
    EXPECT_TRUE(waitForShown(real, QStringLiteral("Links and the command line")))
        << "the main window shows the Shortcuts page with the links card";
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return !waitForShown(real, turnedOff, 0ms); }, 5s)) << "the panel closes";

    const Ended sent = runToEnd(QStringLiteral(QUORVEL_BINARY),
                                {QStringLiteral("send"), QStringLiteral("--what"), QStringLiteral("area")});
    EXPECT_EQ(sent.exitCode, 0) << qPrintable(sent.output);
    EXPECT_TRUE(waitForShown(real, turnedOff)) << "the command line is refused the same way";
    EXPECT_FALSE(quorvel->coversScreen()) << "no area selector opened";
}

TEST_F(LinkRoad, twoLinksAtOnceLeaveOnePreviewWaitingAndPasteOnlyWhenTheUserSaysSo)
{
    const QString words = QStringLiteral("Nine careful herons");
    writeSettings(
        {{QStringLiteral("afterPaste"), QJsonObject{{QStringLiteral("text"), QStringLiteral("pasteAndSend")}}}});
    QProcess* editor = startEditor();
    if (!editor)
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "mousepad is not installed";
    const auto editorID = qint32(editor->processId());
    RealAccessibility real(desktop->display());
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return focusedText(real.accessibility, editorID).has_value(); }, 20s));
    ASSERT_TRUE(copyElsewhere(words));
    startQuorvel();
    if (HasFatalFailure())
        return;
    KeyPressRecorder keys(desktop->display());
    ASSERT_TRUE(keys.isRecording());
    const std::uint8_t vKey = quorvel->x11().keycodeOf(XKB_KEY_v);
    keys.takePresses();

    openTwiceAtOnce(QStringLiteral("quorvel://clipboard?to=mousepad"));
    const std::optional<QRect> paste = waitForShown(real, QStringLiteral("Paste"));
    ASSERT_TRUE(paste) << "the preview shows what the links would send";
    EXPECT_TRUE(waitForShown(real, QStringLiteral("A send is waiting for you"))) << "the second link is refused";
    EXPECT_FALSE(waitForShown(real, QStringLiteral("Paste and send"), 0ms)) << "a link's preview never sends";
    EXPECT_FALSE(RealDesktop::waitUntil(
        [&] { return !focusedText(real.accessibility, editorID).value_or(QString()).isEmpty(); }, 2s))
        << "a link pasted without the preview";
    EXPECT_FALSE(keys.takePresses().contains(vKey));
    saveShot(QStringLiteral("two_links_one_preview.png"));

    quorvel->x11().click(paste->center());
    quorvel->x11().sync();
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] { return focusedText(real.accessibility, editorID).value_or(QString()).contains(words); }, 15s));
    RealDesktop::waitUntil([] { return false; }, 2s); // time for a second paste, were there one
    EXPECT_EQ(focusedText(real.accessibility, editorID).value_or(QString()), words) << "pasted once, as confirmed";
}

TEST_F(LinkRoad, aLinkToTheClipboardShowsWhatItTookAndLeavesTheClipboardAloneUntilTheUserCopies)
{
    const QString words = QStringLiteral("Four patient owls");
    writeSettings({});
    ASSERT_TRUE(copyElsewhere(words));
    startQuorvel();
    if (HasFatalFailure())
        return;
    RealAccessibility real(desktop->display());

    for (const char* link : {"quorvel://screen?to=clipboard", "quorvel://clipboard?to=folder"}) {
        SCOPED_TRACE(link);
        const Ended opened = runToEnd(QStringLiteral(QUORVEL_BINARY), {QString::fromUtf8(link)});
        EXPECT_EQ(opened.exitCode, 0) << qPrintable(opened.output);
        const std::optional<QRect> cancel = waitForShown(real, QStringLiteral("Cancel"));
        ASSERT_TRUE(cancel) << "the preview shows what the link took";
        EXPECT_FALSE(waitForShown(real, QStringLiteral("Copied"), 1500ms)) << "nothing went before the user said so";
        const Ended clipboard = runToEnd(
            QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")});
        EXPECT_EQ(clipboard.output, words) << "the user's clipboard is untouched";
        quorvel->x11().click(cancel->center());
        quorvel->x11().sync();
        ASSERT_TRUE(RealDesktop::waitUntil([&] { return !waitForShown(real, QStringLiteral("Cancel"), 0ms); }, 5s));
    }
}

TEST_F(LinkRoad, aRuntimeFolderOfAnotherOwnerIsPassedOverAndWhatListensThereHearsNothing)
{
    writeSettings({});
    // Another user's folder, open to all, with a listener planted where the socket would be.
    const QString runtime = quorvel->environment().value(QStringLiteral("XDG_RUNTIME_DIR"));
    const QByteArray runtimePath = QFile::encodeName(runtime);
    ASSERT_EQ(::chmod(runtimePath.constData(), 0777), 0);
    if (getuid() == 0) {
        ASSERT_EQ(::chown(runtimePath.constData(), 65534, 65534), 0);
    }
    QLocalServer planted;
    ASSERT_TRUE(planted.listen(QDir(runtime).filePath(QStringLiteral("quorvel.socket"))));
    int heard = 0;
    QObject::connect(&planted, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* socket = planted.nextPendingConnection()) {
            ++heard;
            socket->abort();
        }
    });

    startQuorvel();
    if (HasFatalFailure())
        return;
    // Read from the screen: with the runtime folder refused, the accessibility bus that
    // lives there is not the application's either.
    const Ended sent = runToEnd(QStringLiteral(QUORVEL_BINARY),
                                {QStringLiteral("send"), QStringLiteral("--what"), QStringLiteral("area")});
    EXPECT_EQ(sent.exitCode, 0) << qPrintable(sent.output);
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return quorvel->coversScreen(); }, 15s))
        << "the send reached the running copy, whose area selector opened";
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, 0) << "the planted listener was asked";
    const QString own = QDir(quorvel->environment().value(QStringLiteral("XDG_CACHE_HOME")))
                            .filePath(QStringLiteral("quorvel-runtime"));
    EXPECT_EQ(listenerIn(own), qint32(quorvel->process()->processId())) << "it listens in a folder of its own";
    ::chmod(runtimePath.constData(), 0700);
}

TEST_F(LinkRoad, xdgOpenReturnsAsSoonAsTheLinkThatStartsQuorvelIsHandedOver)
{
    writeSettings({});
    installLinkHandler();
    if (HasFatalFailure())
        return;
    const QString runtime = quorvel->environment().value(QStringLiteral("XDG_RUNTIME_DIR"));
    ASSERT_FALSE(listenerIn(runtime)) << "no copy runs yet";

    const Ended opened = runToEnd(QStringLiteral("xdg-open"), {QStringLiteral("quorvel://list")});
    EXPECT_EQ(opened.exitCode, 0) << "xdg-open returned: " << qPrintable(opened.output);
    const std::optional<qint32> running = listenerIn(runtime);
    ASSERT_TRUE(running) << "the copy the link started runs on";
    RealAccessibility real(desktop->display());
    EXPECT_TRUE(waitForShownBy(real, *running, QStringLiteral("Area of the screen"))) << "and it got the link";
    ::kill(*running, SIGTERM);
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return ::kill(*running, 0) != 0; }, 10s));
}

} // namespace
} // namespace quorvel::test
