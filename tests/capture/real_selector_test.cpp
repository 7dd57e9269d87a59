// The area selector driven through the real X11 grab, over a real X server.

#include "capture/capture_context.h"
#include "capture/screen_freeze.h"
#include "capture/selector/region_selector.h"
#include "capture/shareable_content.h"
#include "model/settings/preferences.h"
#include "platform/linux/x11/x11_input_grab.h"
#include "platform/linux/x11/x11_screen_capture.h"
#include "platform/linux/x11/x11_window_list.h"
#include "platform/qt/qt_scheduler.h"
#include "platform/sim/sim_desktop.h"
#include "support/compositing_manager.h"
#include "support/real_desktop.h"
#include "support/x11_test_client.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <xcb/xcb.h>

namespace quorvel::test {
namespace {

constexpr std::uint32_t escapeSym = 0xff1b;
constexpr std::uint32_t spaceSym = 0x20;
const QColor red(255, 32, 32);
const QColor green(32, 255, 32);

class RealSelectorTest : public testing::Test {
protected:
    void SetUp() override
    {
        QUORVEL_REQUIRE_REAL_DESKTOP();
        desktop = RealDesktop::shared();
        client = std::make_unique<X11TestClient>(desktop->display());
        ASSERT_TRUE(client->isConnected());
        screens.setScreens(
            {{QStringLiteral("screen"), QRectF(0, 0, RealDesktop::screenWidth, RealDesktop::screenHeight), {}, 1.0}});
        windowList = std::make_unique<X11WindowList>(desktop->display());
        screenCapture = std::make_unique<X11ScreenCapture>(desktop->display(), *windowList);
        cache = std::make_unique<ShareableContentCache>(*screenCapture, scheduler);
        context = std::make_unique<CaptureContext>(CaptureContext{
            *screenCapture, *cache, screens, scheduler, [] { return false; }, [] { return QSet<quint32>{}; }});
        freeze = std::make_unique<ScreenFreeze>(*context);
        grab = std::make_unique<X11InputGrab>(desktop->display());
        preferences = std::make_unique<Preferences>(sim.defaults(), sim.appearance());
        selector = std::make_unique<RegionSelector>(SelectorServices{*context,
                                                                     *freeze,
                                                                     sim.workspace(),
                                                                     *windowList,
                                                                     *preferences,
                                                                     *grab,
                                                                     [] { return quint64(0); },
                                                                     {},
                                                                     {},
                                                                     {}});
        // A known picture: red beside green, in the server's pixels (y down).
        windows << showPlain(QRect(400, 300, 300, 200), qRgb(red.red(), red.green(), red.blue()))
                << showPlain(QRect(700, 300, 200, 200), qRgb(green.red(), green.green(), green.blue()));
    }

    void TearDown() override
    {
        selector.reset();
        if (!client)
            return;
        for (xcb_window_t window : windows)
            xcb_destroy_window(client->connection, window);
        client->sync();
    }

    xcb_window_t showPlain(const QRect& area, uint32_t pixel)
    {
        const xcb_window_t window = client->create(area, true);
        const uint32_t background[] = {pixel};
        xcb_change_window_attributes(client->connection, window, XCB_CW_BACK_PIXEL, background);
        // Listed like another application's window.
        client->setAtoms(window, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_NORMAL"});
        client->setCardinals(window, "_NET_WM_PID", {1});
        client->map(window);
        client->raise(window);
        client->sync();
        return window;
    }

    // Opens the selector over frozen screens, taking its input from the real grab.
    void openOverFrozenScreens()
    {
        freeze->freezeScreens();
        freeze->pendingTask().waitForFinished();
        ASSERT_TRUE(freeze->hasImages());
        selector->prepare();
        ASSERT_TRUE(selector->startTap());
        selector->finish = [this](std::optional<QRectF> rect, std::optional<ScreenInfo> screen) {
            finished = true;
            chosen = rect;
            chosenScreen = screen;
        };
        selector->open();
    }

    // The colour the screen shows at `point` (the server's pixels, y down).
    std::optional<QColor> shownAt(QPoint point) const
    {
        const DisplayShot spot{displayNumberOf(QStringLiteral("screen")), {}, QSize(1, 1), QRectF(point, QSizeF(1, 1))};
        const ScreenCaptureResult<QImage> picture = screenCapture->capture(spot);
        if (!std::holds_alternative<QImage>(picture))
            return std::nullopt;
        return std::get<QImage>(picture).pixelColor(0, 0);
    }

    // The colour the screen shows inside the red window.
    std::optional<QColor> shownInRed() const { return shownAt({550, 400}); }

    // Whether `shown` is `color` under the selector's shade.
    static bool isDimmed(const QColor& color, const std::optional<QColor>& shown)
    {
        const QColor dimmed(qRound(color.red() * 0.68), qRound(color.green() * 0.68), qRound(color.blue() * 0.68));
        return shown && std::abs(shown->red() - dimmed.red()) <= 3 && std::abs(shown->green() - dimmed.green()) <= 3 &&
            std::abs(shown->blue() - dimmed.blue()) <= 3;
    }
    static bool isDimmedRed(const std::optional<QColor>& shown) { return isDimmed(red, shown); }

    static std::string named(const std::optional<QColor>& shown)
    {
        return shown ? shown->name().toStdString() : "nothing";
    }

    // Starts the selector probe on the X server with these arguments after its report file.
    QProcess* launchProbe(const QString& report, const QStringList& arguments)
    {
        QProcessEnvironment onX11;
        onX11.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return desktop->launch(QStringLiteral(QUORVEL_SELECTOR_PROBE), QStringList{report} + arguments, onX11);
    }

    static bool reported(const QString& report, const QString& line)
    {
        QFile file(report);
        return file.open(QIODevice::ReadOnly) &&
            QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')).contains(line);
    }

    bool waitForFinish()
    {
        return RealDesktop::waitUntil([this] {
            client->sync();
            grab->deliverPendingEvents();
            QCoreApplication::processEvents();
            return finished;
        });
    }

    RealDesktop* desktop = nullptr;
    std::unique_ptr<X11TestClient> client;
    sim::SimDesktop sim;
    QtScheduler scheduler;
    sim::SimScreens screens;
    std::unique_ptr<X11WindowList> windowList;
    std::unique_ptr<X11ScreenCapture> screenCapture;
    std::unique_ptr<ShareableContentCache> cache;
    std::unique_ptr<CaptureContext> context;
    std::unique_ptr<ScreenFreeze> freeze;
    std::unique_ptr<X11InputGrab> grab;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<RegionSelector> selector;
    QList<xcb_window_t> windows;
    bool finished = false;
    std::optional<QRectF> chosen;
    std::optional<ScreenInfo> chosenScreen;
};

TEST_F(RealSelectorTest, aDragWithThePointerChoosesExactlyTheDraggedPixels)
{
    openOverFrozenScreens();
    client->movePointer({600, 350});
    client->drag({600, 350}, {800, 450});
    ASSERT_TRUE(waitForFinish());
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, QRectF(600, RealDesktop::screenHeight - 450, 200, 100));
    EXPECT_FALSE(selector->isPassive());

    // The frozen picture cut at the area: red up to the border at column 100, green after.
    const auto area = freeze->croppedImage(*chosenScreen, std::nullopt, *chosen);
    ASSERT_TRUE(area.has_value());
    ASSERT_EQ(area->size(), QSize(200, 100));
    for (int y = 0; y < 100; y += 9) {
        EXPECT_EQ(area->pixelColor(99, y), red) << y;
        EXPECT_EQ(area->pixelColor(100, y), green) << y;
        EXPECT_EQ(area->pixelColor(0, y), red) << y;
        EXPECT_EQ(area->pixelColor(199, y), green) << y;
    }
}

TEST_F(RealSelectorTest, spaceAndAClickPickTheWindowUnderThePointerFromTheRealWindowList)
{
    std::optional<PickableWindow> picked;
    client->movePointer({800, 400});
    openOverFrozenScreens();
    selector->onWindow = [&](quint32 number, QRectF frame) {
        picked = PickableWindow{number, frame};
        finished = true;
    };
    client->tapChord({}, client->keycodeOf(spaceSym));
    client->click({810, 410});
    ASSERT_TRUE(waitForFinish());
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->number, windows.at(1));
    EXPECT_EQ(picked->frame, QRectF(700, RealDesktop::screenHeight - 500, 200, 200));
}

TEST_F(RealSelectorTest, escapeThroughTheGrabCancelsAndDropsTheFrozenPictures)
{
    openOverFrozenScreens();
    client->tapChord({}, client->keycodeOf(escapeSym));
    ASSERT_TRUE(waitForFinish());
    EXPECT_EQ(chosen, std::nullopt);
    EXPECT_FALSE(freeze->hasImages());
}

// The overlay dims what the screen shows: a clear window over the live screen where a
// compositing manager blends it, the frozen picture painted opaque where nothing does.
TEST_F(RealSelectorTest, theOverlayShowsTheScreenDimmedWithOrWithoutACompositingManager)
{
    const auto shown = [this] { return shownInRed(); };
    const xcb_atom_t selection = client->atom("_NET_WM_CM_S0");
    const auto composited = [&] {
        auto* owner = xcb_get_selection_owner_reply(client->connection,
                                                    xcb_get_selection_owner(client->connection, selection), nullptr);
        const bool owned = owner && owner->owner != XCB_NONE;
        std::free(owner);
        return owned;
    };

    for (const bool withCompositor : {false, true}) {
        SCOPED_TRACE(withCompositor ? "with a compositing manager" : "without one");
        QProcess* compositor = nullptr;
        if (withCompositor) {
            compositor = desktop->launch(QStringLiteral("xcompmgr"));
            if (!compositor)
                QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "xcompmgr is not installed (scripts/deps installs it)";
            ASSERT_TRUE(RealDesktop::waitUntil(composited));
        }
        ASSERT_EQ(composited(), withCompositor);
        ASSERT_TRUE(RealDesktop::waitUntil([&] { return shown() == red; })) << "the red window is on screen";

        // The second opening shows the windows kept hidden since the first, whose buffers
        // were let go: they paint whole again.
        for (const bool again : {false, true}) {
            SCOPED_TRACE(again ? "opened a second time" : "opened once");
            QTemporaryDir folder;
            const QString report = folder.filePath(QStringLiteral("report"));
            QProcess* probe = launchProbe(report, again ? QStringList{QStringLiteral("again")} : QStringList{});
            ASSERT_NE(probe, nullptr);
            ASSERT_TRUE(RealDesktop::waitUntil([&] { return reported(report, QStringLiteral("painted")); }))
                << "the overlay never painted";
            EXPECT_TRUE(
                reported(report, withCompositor ? QStringLiteral("opened clear") : QStringLiteral("opened opaque")));
            std::optional<QColor> last;
            EXPECT_TRUE(RealDesktop::waitUntil([&] {
                last = shown();
                return isDimmedRed(last);
            })) << "the screen shows "
                << (last ? last->name().toStdString() : "nothing") << " under the overlay";
            desktop->end(probe);
            ASSERT_TRUE(RealDesktop::waitUntil([&] { return shown() == red; })) << "the overlay is gone";
        }
        if (compositor) {
            desktop->end(compositor);
            ASSERT_TRUE(RealDesktop::waitUntil([&] { return !composited(); }));
        }
    }
}

// Without a compositing manager the frozen screen is shaded the moment the overlay maps,
// not once its first frame has been drawn and sent: a first frame held back still leaves
// the screen shaded. (That the frame then lays no second shade over it, the test above
// shows.)
TEST_F(RealSelectorTest, theShadeIsOnScreenBeforeTheOverlaysFirstFrame)
{
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return shownInRed() == red; })) << "the red window is on screen";
    QTemporaryDir folder;
    const QString report = folder.filePath(QStringLiteral("report"));
    QProcess* probe = launchProbe(report, {QStringLiteral("stalled")});
    ASSERT_NE(probe, nullptr);
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return reported(report, QStringLiteral("unpainted")); }))
        << "the overlay never came to its first paint";
    const std::optional<QColor> beforeFirstFrame = shownInRed();
    ASSERT_FALSE(reported(report, QStringLiteral("painted"))) << "the first paint was not held back long enough";
    EXPECT_TRUE(isDimmedRed(beforeFirstFrame))
        << "before the first frame the screen shows "
        << (beforeFirstFrame ? beforeFirstFrame->name().toStdString() : "nothing");
    desktop->end(probe);
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return shownInRed() == red; })) << "the overlay is gone";
}

// A panel of the application closes as the selector opens, while the application is busy:
// the frozen screen shows the window beneath the panel as it is, not the hole the server
// left until the window draws itself again.
TEST_F(RealSelectorTest, theFrozenScreenShowsTheWindowThatAPanelClosedByTheOpeningUncovered)
{
    const QPoint window(1200, 300);
    const QPoint underPanel = window + QPoint(200, 150);
    QTemporaryDir folder;
    const QString report = folder.filePath(QStringLiteral("report"));
    QProcess* probe =
        launchProbe(report, {QStringLiteral("uncovered"), QString::number(window.x()), QString::number(window.y())});
    ASSERT_NE(probe, nullptr);
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return reported(report, QStringLiteral("painted")); }))
        << "the overlay never painted";
    ASSERT_TRUE(reported(report, QStringLiteral("opened opaque")));
    std::optional<QColor> last;
    EXPECT_TRUE(RealDesktop::waitUntil([&] {
        last = shownAt(underPanel);
        return isDimmed(QColor(Qt::blue), last);
    })) << "where the panel was, the frozen screen shows "
        << named(last);
    desktop->end(probe);
}

// The compositing manager quits while a clear overlay is open: the overlay, black without
// one, shows the screen's picture dimmed from then on.
TEST_F(RealSelectorTest, theScreenStaysDimmedWhenTheCompositingManagerQuitsWhileTheSelectorIsOpen)
{
    auto compositor = std::make_unique<CompositingManager>(*desktop, *client, true);
    if (!compositor->unavailableReason().isEmpty())
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << compositor->unavailableReason().toStdString();
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return shownInRed() == red; })) << "the red window is on screen";
    QTemporaryDir folder;
    const QString report = folder.filePath(QStringLiteral("report"));
    QProcess* probe = launchProbe(report, {});
    ASSERT_NE(probe, nullptr);
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return reported(report, QStringLiteral("painted")); }))
        << "the overlay never painted";
    ASSERT_TRUE(reported(report, QStringLiteral("opened clear")));
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return isDimmedRed(shownInRed()); }));

    compositor.reset();
    std::optional<QColor> last;
    EXPECT_TRUE(RealDesktop::waitUntil([&] {
        last = shownInRed();
        return isDimmedRed(last);
    })) << "without the compositing manager the screen shows "
        << named(last);
    desktop->end(probe);
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return shownInRed() == red; })) << "the overlay is gone";
}

} // namespace
} // namespace quorvel::test
