#include "capture/own_windows.h"
#include "panels/panel/window_marks.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace quorvel {
namespace {

TEST(OwnWindowsTest, numbersTheMarkedAndTheTitledWindowsTheDesktopMade)
{
    // Windows that earlier tests of this process left behind are not this test's business.
    const QSet<quint32> before = notCapturedWindowIDs();
    QWidget overlay(nullptr, Qt::FramelessWindowHint | Qt::Tool);
    setWindowIdentifier(&overlay, notCapturedIdentifier());
    overlay.show();
    QWidget neverShown;
    setWindowIdentifier(&neverShown, notCapturedIdentifier());
    QWidget hub;
    hub.show();
    QWidget hiddenHub;
    const auto hiddenHubNumber = quint32(hiddenHub.winId());

    const QSet<quint32> notCaptured = notCapturedWindowIDs() - before;
    EXPECT_EQ(notCaptured, QSet<quint32>{quint32(overlay.winId())});
    EXPECT_FALSE(neverShown.testAttribute(Qt::WA_WState_Created)) << "asking made a window for it";

    const QSet<quint32> titled = visibleTitledWindowIDs();
    EXPECT_TRUE(titled.contains(quint32(hub.winId())));
    EXPECT_FALSE(titled.contains(quint32(overlay.winId())));
    EXPECT_FALSE(titled.contains(hiddenHubNumber));
}

} // namespace
} // namespace quorvel
