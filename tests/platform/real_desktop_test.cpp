// The shared real desktop of the tests: real applications start in it and show windows
// that the X11 window list reads, and typing through XTest reaches them.

#include "support/real_desktop.h"
#include "platform/linux/x11/x11_window_list.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QScopeGuard>

#include <algorithm>

namespace quorvel {
namespace {

using test::RealDesktop;

bool hasWindowOf(const X11WindowList& list, qint64 pid)
{
    const auto windows = list.windows();
    return std::any_of(windows.begin(), windows.end(),
                       [pid](const WindowInfo& window) { return window.ownerPid == pid; });
}

void endWithoutMousepad()
{
    QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "mousepad is not installed";
}

// A part of the desktop that is missing skips a test where the machine may lack it, and
// fails it, with the reason, where every part was installed.
TEST(RealDesktopTest, aMissingPartSkipsOnlyWhereTheMachineNeedNotHaveIt)
{
    const QByteArray kept = qgetenv("QUORVEL_DESKTOP_PARTS_REQUIRED");
    const auto restore = qScopeGuard([&kept] {
        if (kept.isNull())
            qunsetenv("QUORVEL_DESKTOP_PARTS_REQUIRED");
        else
            qputenv("QUORVEL_DESKTOP_PARTS_REQUIRED", kept);
    });
    qputenv("QUORVEL_DESKTOP_PARTS_REQUIRED", "1");
    EXPECT_FATAL_FAILURE(endWithoutMousepad(), "mousepad is not installed");

    qunsetenv("QUORVEL_DESKTOP_PARTS_REQUIRED");
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        endWithoutMousepad();
    }
    ASSERT_EQ(results.size(), 1);
    EXPECT_TRUE(results.GetTestPartResult(0).skipped());
    EXPECT_STREQ(results.GetTestPartResult(0).message(), "mousepad is not installed");
}

TEST(RealDesktopTest, startsRealApplicationsWhoseWindowsTheWindowManagerLists)
{
    QUORVEL_REQUIRE_REAL_DESKTOP();
    RealDesktop& desktop = *RealDesktop::shared();
    QProcess* terminal = desktop.launch(QStringLiteral("xterm"), {QStringLiteral("-title"), QStringLiteral("probe")});
    ASSERT_NE(terminal, nullptr) << "xterm is not installed";

    const X11WindowList list(desktop.display());
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return hasWindowOf(list, terminal->processId()); }));
    const auto windows = list.windows();
    const auto window = std::find_if(windows.begin(), windows.end(),
                                     [&](const WindowInfo& info) { return info.ownerPid == terminal->processId(); });
    EXPECT_EQ(window->title, QStringLiteral("probe"));

    const qint64 pid = terminal->processId();
    desktop.end(terminal);
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return !hasWindowOf(list, pid); }));
}

} // namespace
} // namespace quorvel
