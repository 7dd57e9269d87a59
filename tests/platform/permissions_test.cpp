#include "platform/linux/atspi_accessibility.h"
#include "platform/linux/desktop_permissions.h"
#include "platform/linux/x11/x11_window_list.h"
#include "support/real_desktop.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using Pane = Permissions::Pane;
using Status = Permissions::Status;

// Only what the desktop really allows this build reads as granted; everything else shows
// as missing so that the features' own permission paths appear.
TEST(DesktopPermissionsTest, grantsOnlyScreenReadingAndOnlyOnAnX11Display)
{
    const struct {
        bool onX11;
        Pane pane;
        Status expected;
    } cases[] = {
        {true, Pane::screen, Status::granted},       {false, Pane::screen, Status::denied},
        {true, Pane::accessibility, Status::denied}, {true, Pane::microphone, Status::denied},
        {true, Pane::speech, Status::denied},        {true, Pane::automation, Status::denied},
    };
    for (const auto& each : cases) {
        DesktopPermissions permissions(each.onX11);
        EXPECT_EQ(permissions.status(each.pane), each.expected)
            << "pane " << int(each.pane) << " on X11 " << each.onX11;
        EXPECT_FALSE(permissions.openPane(each.pane)) << "a Linux desktop has no privacy panes";
    }
    EXPECT_FALSE(DesktopPermissions(true).hasSpeechPermission());
}

TEST(DesktopPermissionsTest, accessibilityIsGrantedWhileTheAccessibilityBusIsReachable)
{
    bool reachable = true;
    const DesktopPermissions permissions(true, [&] { return reachable; });
    EXPECT_EQ(permissions.status(Pane::accessibility), Status::granted);
    reachable = false;
    EXPECT_EQ(permissions.status(Pane::accessibility), Status::denied);
    EXPECT_EQ(permissions.status(Pane::microphone), Status::denied);
}

// Nothing asks before an application listens: an existing microphone counts as allowed.
TEST(DesktopPermissionsTest, theMicrophoneIsAllowedWhileOneExists)
{
    bool present = true;
    DesktopPermissions permissions(true, {}, [&] { return present; });
    EXPECT_EQ(permissions.status(Pane::microphone), Status::granted);
    present = false;
    EXPECT_EQ(permissions.status(Pane::microphone), Status::denied);
    EXPECT_EQ(permissions.status(Pane::speech), Status::denied);
}

// A session that starts its accessibility bus after the application (a busy login) must not
// leave the application without it until the next start.
TEST(DesktopPermissionsTest, accessibilityFollowsABusThatComesAfterTheProcess)
{
    QUORVEL_REQUIRE_REAL_DESKTOP();
    QTemporaryDir folder;
    const QString socket = folder.filePath(QStringLiteral("bus"));
    const QByteArray address = "unix:path=" + QFile::encodeName(socket);
    const QByteArray earlier = qgetenv("AT_SPI_BUS_ADDRESS");
    qputenv("AT_SPI_BUS_ADDRESS", address);

    X11WindowList windows(test::RealDesktop::shared()->display());
    AtspiAccessibility accessibility(windows, [](quint32) { return false; });
    EXPECT_FALSE(accessibility.isProcessTrusted()) << "no bus listens yet";

    QProcess bus;
    bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--session"), QStringLiteral("--nofork"),
               QStringLiteral("--address=") + QString::fromUtf8(address)});
    EXPECT_TRUE(test::RealDesktop::waitUntil([&] { return QFile::exists(socket); }, 5s)) << "the bus starts";
    EXPECT_TRUE(test::RealDesktop::waitUntil([&] { return accessibility.isProcessTrusted(); }, 15s))
        << "the bus is joined once it is there";

    bus.terminate();
    bus.waitForFinished(5000);
    if (earlier.isEmpty())
        qunsetenv("AT_SPI_BUS_ADDRESS");
    else
        qputenv("AT_SPI_BUS_ADDRESS", earlier);
}

} // namespace
} // namespace quorvel
