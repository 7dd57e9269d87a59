// The main window on a real desktop, closed from outside: whatever another program does to
// it, "Open Quorvel" shows it again.

#include "tray_application_test.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>
#include <functional>

namespace {

using namespace quorvel::test;
using namespace std::chrono_literals;

const QString mainTitle = QStringLiteral("Quorvel");

class MainWindowClosedElsewhere : public TrayApplicationTest {
protected:
    void startSetUp()
    {
        const QString settings = QDir(quorvel->configFolder()).filePath(QStringLiteral("quorvel/app.quorvel.json"));
        QDir().mkpath(QFileInfo(settings).path());
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("hasFinishedOnboarding"),
                                              QJsonObject{{QStringLiteral("bool"), true}}}})
                       .toJson());
        file.close();
        ASSERT_TRUE(quorvel->start(QStringLiteral(QUORVEL_BINARY)));
        ASSERT_TRUE(RealDesktop::waitUntil([&] { return quorvel->trayIcon().has_value(); }, 30s)) << "it starts";
    }

    // What a later start without a link does: shows the main window.
    std::optional<xcb_window_t> openMainWindow()
    {
        if (!launch(QStringLiteral(QUORVEL_BINARY), {}, quorvel->environment()))
            return std::nullopt;
        std::optional<xcb_window_t> window;
        RealDesktop::waitUntil([&] { return (window = quorvel->windowIDTitled(mainTitle)).has_value(); }, 15s);
        return window;
    }

    // Another client asks the window to close, as a pager's close button does.
    void askToClose(xcb_window_t window)
    {
        X11TestClient& x11 = quorvel->x11();
        xcb_client_message_event_t message;
        std::memset(&message, 0, sizeof message);
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = x11.atom("WM_PROTOCOLS");
        message.data.data32[0] = x11.atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(x11.connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        x11.sync();
    }

    // Another client destroys the window outright, as `xdotool windowclose` does.
    void destroy(xcb_window_t window)
    {
        X11TestClient& x11 = quorvel->x11();
        xcb_destroy_window(x11.connection, window);
        x11.sync();
    }
};

TEST_F(MainWindowClosedElsewhere, opensAgainAfterAnotherProgramClosedOrDestroyedIt)
{
    startSetUp();
    if (HasFatalFailure())
        return;
    const struct {
        const char* how;
        std::function<void(xcb_window_t)> close;
    } ways[] = {
        {"asked to close", [this](xcb_window_t window) { askToClose(window); }},
        {"destroyed", [this](xcb_window_t window) { destroy(window); }},
        {"destroyed once more", [this](xcb_window_t window) { destroy(window); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        const std::optional<xcb_window_t> window = openMainWindow();
        ASSERT_TRUE(window) << "the main window shows";
        way.close(*window);
        ASSERT_TRUE(RealDesktop::waitUntil([&] { return !quorvel->windowTitled(mainTitle).has_value(); }, 10s))
            << "it is gone from the screen";
    }
    EXPECT_TRUE(openMainWindow()) << "and shows again";
    EXPECT_EQ(quorvel->process()->state(), QProcess::Running);
}

} // namespace
