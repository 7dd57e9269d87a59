// The result message on a real X server: it leaves the keyboard focus with the application
// the user works in, and its countdown waits while the pointer rests on it.

#include "support/real_desktop.h"
#include "support/x11_test_client.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

xcb_window_t activeWindow(X11TestClient& client)
{
    const auto cookie =
        xcb_get_property(client.connection, 0, client.root, client.atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(client.connection, cookie, nullptr);
    xcb_window_t window = XCB_NONE;
    if (reply && xcb_get_property_value_length(reply) == 4)
        window = *static_cast<xcb_window_t*>(xcb_get_property_value(reply));
    free(reply);
    return window;
}

QStringList reportLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(ResultPanelDesktopTest, keepsTheFocusWhereItWasAndPausesUnderThePointer)
{
    QUORVEL_REQUIRE_REAL_DESKTOP();
    RealDesktop& session = *RealDesktop::shared();
    X11TestClient client(session.display());
    ASSERT_TRUE(client.isConnected());
    client.movePointer({10, 10});

    QProcess* terminal = session.launch(QStringLiteral("xterm"));
    if (!terminal)
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "xterm is not installed";
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return activeWindow(client) != XCB_NONE; }))
        << "the terminal never became active";
    const xcb_window_t working = activeWindow(client);

    QTemporaryDir folder;
    const QString report = folder.filePath(QStringLiteral("report"));
    QProcessEnvironment onX11;
    onX11.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess* probe = session.launch(QStringLiteral(QUORVEL_RESULT_PANEL_PROBE), {report, QStringLiteral("2")}, onX11);
    ASSERT_NE(probe, nullptr);
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return !reportLines(report).isEmpty(); })) << "the message never showed";
    const QStringList shown = reportLines(report).first().split(QLatin1Char(' '));
    ASSERT_EQ(shown.size(), 5);
    const QRect frame(shown[1].toInt(), shown[2].toInt(), shown[3].toInt(), shown[4].toInt());
    EXPECT_GT(frame.right(), RealDesktop::screenWidth / 2) << "at the bottom right";
    EXPECT_GT(frame.bottom(), RealDesktop::screenHeight / 2);

    // Rest on the message for 3 seconds: longer than its whole lifetime.
    client.movePointer(frame.center());
    client.sync();
    EXPECT_FALSE(RealDesktop::waitUntil([&] { return reportLines(report).size() > 1; }, std::chrono::seconds(3)))
        << "closed under the pointer";
    EXPECT_EQ(activeWindow(client), working) << "the message took the focus";

    client.movePointer({10, 10});
    client.sync();
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return reportLines(report).size() > 1; }, std::chrono::seconds(4)))
        << "never closed after the pointer left";
    const QStringList closed = reportLines(report)[1].split(QLatin1Char(' '));
    EXPECT_GE(closed.value(1).toInt(), 3000) << "the countdown ran on under the pointer";
    EXPECT_EQ(activeWindow(client), working);
    session.end(probe);
    session.end(terminal);
}

} // namespace
} // namespace quorvel::test
