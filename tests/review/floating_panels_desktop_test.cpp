// What floats over the screen after a capture, on a real X server with and without a
// compositing manager: the captured area stays visible inside its ring, rounded corners
// show the screen, and a picture of the whole screen holds none of it.

#include "support/real_desktop.h"
#include "support/x11_test_client.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

namespace quorvel::test {
namespace {

const QColor panelsBackdrop(40, 160, 90);
const QColor panelsRingRed(255, 59, 48);

QStringList panelsProbeReport(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

std::optional<QRect> panelsProbeRect(const QString& path, const QString& name)
{
    for (const QString& line : panelsProbeReport(path)) {
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.size() == 5 && parts.first() == name)
            return QRect(parts[1].toInt(), parts[2].toInt(), parts[3].toInt(), parts[4].toInt());
    }
    return std::nullopt;
}

bool nearColour(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 4 && std::abs(a.green() - b.green()) <= 4 &&
        std::abs(a.blue() - b.blue()) <= 4;
}

class FloatingPanelsDesktopTest : public testing::Test {
protected:
    void SetUp() override
    {
        QUORVEL_REQUIRE_REAL_DESKTOP();
        desktop = RealDesktop::shared();
        client = std::make_unique<X11TestClient>(desktop->display());
        ASSERT_TRUE(client->isConnected());
        client->movePointer({5, 5});
        // The screen shows one known colour everywhere, below every other window.
        cover = client->create(QRect(0, 0, RealDesktop::screenWidth, RealDesktop::screenHeight), true);
        const uint32_t background[] = {qRgb(panelsBackdrop.red(), panelsBackdrop.green(), panelsBackdrop.blue())};
        xcb_change_window_attributes(client->connection, cover, XCB_CW_BACK_PIXEL, background);
        client->map(cover);
        const uint32_t lowest[] = {XCB_STACK_MODE_BELOW};
        xcb_configure_window(client->connection, cover, XCB_CONFIG_WINDOW_STACK_MODE, lowest);
        client->sync();
    }

    void TearDown() override
    {
        if (client) {
            xcb_destroy_window(client->connection, cover);
            client->sync();
        }
    }

    QColor screenPixel(QPoint at) const
    {
        auto* image = xcb_get_image_reply(client->connection,
                                          xcb_get_image(client->connection, XCB_IMAGE_FORMAT_Z_PIXMAP, client->root,
                                                        qint16(at.x()), qint16(at.y()), 1, 1, ~0u),
                                          nullptr);
        QColor colour;
        if (image && xcb_get_image_data_length(image) >= 4) {
            const uint8_t* data = xcb_get_image_data(image);
            colour = QColor(data[2], data[1], data[0]);
        }
        std::free(image);
        return colour;
    }

    // A picture of the live screen for a person to look at, never compared.
    void keepScreenPicture(const QRect& area, const QString& name) const
    {
        auto* image = xcb_get_image_reply(client->connection,
                                          xcb_get_image(client->connection, XCB_IMAGE_FORMAT_Z_PIXMAP, client->root,
                                                        qint16(area.x()), qint16(area.y()), quint16(area.width()),
                                                        quint16(area.height()), ~0u),
                                          nullptr);
        if (image && xcb_get_image_data_length(image) >= area.width() * area.height() * 4) {
            const QImage shown(xcb_get_image_data(image), area.width(), area.height(), QImage::Format_RGB32);
            QDir().mkpath(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
            shown.save(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/%1.png").arg(name));
        }
        std::free(image);
    }

    bool composited()
    {
        const xcb_atom_t selection = client->atom("_NET_WM_CM_S0");
        auto* owner = xcb_get_selection_owner_reply(client->connection,
                                                    xcb_get_selection_owner(client->connection, selection), nullptr);
        const bool owned = owner && owner->owner != XCB_NONE;
        std::free(owner);
        return owned;
    }

    RealDesktop* desktop = nullptr;
    std::unique_ptr<X11TestClient> client;
    xcb_window_t cover = XCB_NONE;
};

TEST_F(FloatingPanelsDesktopTest, theAreaShowsInsideItsRingCornersShowTheScreenAndCapturesLeaveThePanelsOut)
{
    for (const bool withCompositor : {false, true}) {
        SCOPED_TRACE(withCompositor ? "with a compositing manager" : "without one");
        QProcess* compositor = nullptr;
        if (withCompositor) {
            compositor = desktop->launch(QStringLiteral("xcompmgr"));
            if (!compositor)
                QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "xcompmgr is not installed (scripts/deps installs it)";
            ASSERT_TRUE(RealDesktop::waitUntil([&] { return composited(); }));
        }
        ASSERT_EQ(composited(), withCompositor);
        ASSERT_TRUE(RealDesktop::waitUntil([&] { return screenPixel({700, 450}) == panelsBackdrop; }));

        QTemporaryDir folder;
        const QString report = folder.filePath(QStringLiteral("report"));
        const QString picture = folder.filePath(QStringLiteral("screen.png"));
        QProcessEnvironment onX11;
        onX11.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QProcess* probe = desktop->launch(QStringLiteral(QUORVEL_FLOATING_PANELS_PROBE), {report, picture}, onX11);
        ASSERT_NE(probe, nullptr);
        ASSERT_TRUE(RealDesktop::waitUntil([&] {
            return panelsProbeRect(report, QStringLiteral("stack")).has_value();
        })) << "the panels never showed";
        const QRect ring = *panelsProbeRect(report, QStringLiteral("ring"));
        const QRect bar = *panelsProbeRect(report, QStringLiteral("bar"));
        const QRect stack = *panelsProbeRect(report, QStringLiteral("stack"));
        EXPECT_EQ(ring, QRect(397, 297, 606, 306)) << "3 points around the area";

        // The captured area, seen through the ring on the live screen.
        QColor inside;
        EXPECT_TRUE(RealDesktop::waitUntil([&] {
            inside = screenPixel(ring.center());
            return nearColour(screenPixel({ring.left() + 1, ring.center().y()}), panelsRingRed) &&
                inside == panelsBackdrop && screenPixel({ring.left() + 4, ring.top() + 4}) == panelsBackdrop;
        })) << "inside the ring the screen shows "
            << inside.name().toStdString();
        // A rounded panel's corner is the screen's pixel; its middle is the panel's.
        for (const QRect& panel : {bar, stack}) {
            QColor corner;
            EXPECT_TRUE(RealDesktop::waitUntil([&] {
                corner = screenPixel(panel.topLeft());
                return corner == panelsBackdrop && screenPixel(panel.bottomRight()) == panelsBackdrop;
            })) << "a corner shows "
                << corner.name().toStdString();
            EXPECT_NE(screenPixel(panel.center()), panelsBackdrop) << "the panel is on screen";
        }

        const QRect screenRect(0, 0, RealDesktop::screenWidth, RealDesktop::screenHeight);
        const QString look = withCompositor ? QStringLiteral("composited") : QStringLiteral("plain");
        keepScreenPicture(ring.united(bar).adjusted(-20, -20, 20, 20) & screenRect,
                          QStringLiteral("after-bar-") + look);
        keepScreenPicture(stack.adjusted(-20, -20, 20, 20) & screenRect, QStringLiteral("stack-panel-") + look);

        // The picture of the whole screen holds none of them.
        QFile asking(report + QStringLiteral(".shoot"));
        ASSERT_TRUE(asking.open(QIODevice::WriteOnly));
        asking.close();
        ASSERT_TRUE(RealDesktop::waitUntil([&] { return panelsProbeReport(report).contains(QStringLiteral("shot")); },
                                           std::chrono::seconds(20)))
            << "no picture of the screen: " << panelsProbeReport(report).join(QLatin1Char('|')).toStdString();
        const QImage screen(picture);
        ASSERT_EQ(screen.size(), QSize(RealDesktop::screenWidth, RealDesktop::screenHeight));
        for (const QRect& left : {bar, stack, ring}) {
            int shown = 0;
            for (int y = left.top(); y <= left.bottom(); y += 3)
                for (int x = left.left(); x <= left.right(); x += 3)
                    shown += screen.pixelColor(x, y) != panelsBackdrop;
            EXPECT_EQ(shown, 0) << "pixels of a panel at " << left.x() << "," << left.y() << " are in the picture";
        }

        desktop->end(probe);
        if (compositor) {
            desktop->end(compositor);
            ASSERT_TRUE(RealDesktop::waitUntil([&] { return !composited(); }));
        }
    }
}

} // namespace
} // namespace quorvel::test
