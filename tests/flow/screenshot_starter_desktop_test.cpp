// The screenshot starter's pictures through the real X11 capture, against a real X server.

#include "capture/capture_context.h"
#include "capture/screen_freeze.h"
#include "capture/selector/region_selector.h"
#include "capture/shareable_content.h"
#include "capture/text/redactor.h"
#include "flow/full_screen_starter.h"
#include "flow/screenshot_starter.h"
#include "flow_fixture.h"
#include "platform/background_queue.h"
#include "platform/linux/x11/x11_screen_capture.h"
#include "platform/linux/x11/x11_window_list.h"
#include "platform/sim/sim_permissions.h"
#include "support/real_desktop.h"
#include "support/x11_test_client.h"

#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>

#include <xcb/xcb.h>

namespace quorvel::test {
namespace {

constexpr QRgb blue = 0xff2050c0;
constexpr QRgb red = 0xffd02020;
// A known picture in the server's pixels (y down): a blue window with a red one on it.
const QRect blueArea(300, 200, 400, 300);
const QRect redArea(350, 250, 100, 80);

class ScreenshotStarterDesktopTest : public FlowTest {
protected:
    void SetUp() override
    {
        QUORVEL_REQUIRE_REAL_DESKTOP();
        RealDesktop* real = RealDesktop::shared();
        client = std::make_unique<X11TestClient>(real->display());
        ASSERT_TRUE(client->isConnected());
        windowList = std::make_unique<X11WindowList>(real->display());
        screenCapture = std::make_unique<X11ScreenCapture>(real->display(), *windowList);
        cache = std::make_unique<ShareableContentCache>(*screenCapture, desktop.scheduler());
        context = std::make_unique<CaptureContext>(CaptureContext{*screenCapture, *cache, desktop.screens(),
                                                                  desktop.scheduler(), [] { return false; },
                                                                  [] { return QSet<quint32>{}; }});
        freeze = std::make_unique<ScreenFreeze>(*context);
        selector = std::make_unique<RegionSelector>(SelectorServices{
            *context, *freeze, desktop.workspace(), desktop.windowList(), preferences, desktop.inputGrab(),
            [] { return quint64(0); }, [] { return false; }, [] { return QSet<quint32>{}; }, [] {}});
        starter = std::make_unique<ScreenshotStarter>(ScreenshotServices{flow,
                                                                         desktop,
                                                                         preferences,
                                                                         *selector,
                                                                         *freeze,
                                                                         *context,
                                                                         redactor,
                                                                         timing,
                                                                         PageLink::BrowserPageReader{},
                                                                         [] { return false; },
                                                                         {}});
        fullScreen = std::make_unique<FullScreenStarter>(
            FullScreenServices{flow, desktop, preferences, *context, *freeze, redactor});

        // Qt names the server's one monitor "screen".
        desktop.displays().setScreens(
            {{QStringLiteral("screen"), QRectF(0, 0, RealDesktop::screenWidth, RealDesktop::screenHeight), {}, 1.0}});
        desktop.privacy().setStatus(Permissions::Pane::screen, Permissions::Status::granted);
        desktop.apps().launch(QStringLiteral("com.anthropic.claudefordesktop"), QStringLiteral("Claude"));
        desktop.defaults().set(QStringLiteral("lastAgentID"), QStringLiteral("com.anthropic.claudefordesktop"));
        registry.refresh();

        Starters connected;
        starter->connectTo(connected);
        fullScreen->connectTo(connected);
        flow.setStarters(std::move(connected));
        flow.routeSteps().handOff = [this](const Payload& payload, const auto&, const auto&, bool) {
            delivered = payload;
        };

        blueWindow = show(blueArea, blue);
        redWindow = show(redArea, red);
    }

    void TearDown() override
    {
        backgroundPool().waitForDone();
        if (!client)
            return;
        xcb_destroy_window(client->connection, redWindow);
        xcb_destroy_window(client->connection, blueWindow);
        client->sync();
    }

    // An application window the server paints itself in one colour.
    xcb_window_t show(const QRect& area, QRgb colour)
    {
        const xcb_window_t window = client->create(area, true);
        client->setAtoms(window, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_NORMAL"});
        client->setCardinals(window, "_NET_WM_PID", {quint32(QCoreApplication::applicationPid())});
        const uint32_t background[] = {colour & 0xffffff};
        xcb_change_window_attributes(client->connection, window, XCB_CW_BACK_PIXEL, background);
        client->map(window);
        client->raise(window);
        client->sync();
        return window;
    }

    void run(AppAction action)
    {
        RunRequest request;
        request.action = action;
        request.source = QStringLiteral("shortcut");
        flow.run(request);
    }

    // The picture handed on, once it is there; null after 8 seconds.
    QImage deliveredPicture()
    {
        QElapsedTimer clock;
        clock.start();
        while (!delivered && !resultView() && clock.elapsed() < 8000) {
            settle();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::yieldCurrentThread();
        }
        if (resultView())
            ADD_FAILURE() << resultView()->fields().message.value_or(QString()).toStdString();
        if (!delivered)
            return {};
        const auto& image = std::get<Payload::Image>(delivered->value());
        return QImage::fromData(image.png, "PNG").convertToFormat(QImage::Format_ARGB32);
    }

    std::unique_ptr<X11TestClient> client;
    std::unique_ptr<X11WindowList> windowList;
    std::unique_ptr<X11ScreenCapture> screenCapture;
    std::unique_ptr<ShareableContentCache> cache;
    std::unique_ptr<CaptureContext> context;
    std::unique_ptr<ScreenFreeze> freeze;
    std::unique_ptr<RegionSelector> selector;
    Redactor redactor{desktop.textRecognizer(), desktop.scheduler(), [] { return false; }};
    std::unique_ptr<ScreenshotStarter> starter;
    std::unique_ptr<FullScreenStarter> fullScreen;
    xcb_window_t blueWindow = XCB_NONE;
    xcb_window_t redWindow = XCB_NONE;
    std::optional<Payload> delivered;
};

TEST_F(ScreenshotStarterDesktopTest, anAreaIsCutFromTheRealScreen)
{
    run(AppAction::screenshot);
    ASSERT_TRUE(selector->isOpen());
    // Pixels (320, 220) to (520, 420), y down, as points with y up.
    const QRectF area(320, RealDesktop::screenHeight - 420, 200, 200);
    selector->beginDrag(area.topLeft());
    selector->continueDrag(area.bottomRight());
    selector->endDrag();
    const QImage picture = deliveredPicture();
    ASSERT_EQ(picture.size(), QSize(200, 200));
    EXPECT_EQ(picture.pixel(5, 5), blue);
    EXPECT_EQ(picture.pixel(redArea.x() - 320 + 5, redArea.y() - 220 + 5), red);
    EXPECT_EQ(picture.pixel(190, 190), blue);
}

TEST_F(ScreenshotStarterDesktopTest, aPickedWindowIsTakenAlone)
{
    run(AppAction::window);
    const auto onWindow = selector->onWindow;
    ASSERT_TRUE(onWindow);
    selector->cancel();
    settle();
    onWindow(blueWindow, QRectF());
    const QImage picture = deliveredPicture();
    ASSERT_EQ(picture.size(), blueArea.size());
    EXPECT_EQ(picture.pixel(5, 5), blue);
    EXPECT_EQ(picture.pixel(blueArea.width() - 5, blueArea.height() - 5), blue);
}

TEST_F(ScreenshotStarterDesktopTest, theWholeScreenIsTakenWithoutASelection)
{
    desktop.displays().setMouseLocation(QPointF(100, 100));
    run(AppAction::fullScreen);
    EXPECT_FALSE(selector->isOpen());
    const QImage picture = deliveredPicture();
    ASSERT_EQ(picture.size(), QSize(RealDesktop::screenWidth, RealDesktop::screenHeight));
    EXPECT_EQ(picture.pixel(blueArea.topLeft() + QPoint(5, 5)), blue);
    EXPECT_EQ(picture.pixel(redArea.center()), red);
}

} // namespace
} // namespace quorvel::test
