#include "panels/panel/panel_dismisser.h"
#include "panels/panel/floating_panel.h"
#include "support/sim_desktop_test.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace quorvel::test {
namespace {

using MouseButton = InputMonitor::MouseButton;

class PanelDismisserTest : public SimDesktopTest {
protected:
    PanelDismisserTest()
        : panelButton(new QPushButton(QStringLiteral("Send")))
        , panel(desktop.screens(), ColorScheme::light, panelButton)
    {
        panel.resize(200, 80);
        panel.orderFront(false);
        otherButton.resize(100, 40);
        otherButton.show();
    }

    sim::SimInputMonitor& elsewhere() { return desktop.otherApplicationsInput(); }

    static void clickIn(QWidget& window, QPoint at = {10, 10})
    {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
    }

    QPushButton* panelButton;
    FloatingPanel panel;
    QPushButton otherButton{QStringLiteral("Another window of ours")};
    int dismissals = 0;
};

TEST_F(PanelDismisserTest, clicksOutsideThePanelDismissItAndStillReachTheirTarget)
{
    PanelDismisser dismisser(desktop.inputMonitor(), panel, [this] { ++dismissals; });
    QSignalSpy panelClicks(panelButton, &QPushButton::clicked);
    QSignalSpy otherClicks(&otherButton, &QPushButton::clicked);

    clickIn(panel);
    EXPECT_EQ(dismissals, 0);
    EXPECT_EQ(panelClicks.count(), 1);

    clickIn(otherButton);
    EXPECT_EQ(dismissals, 1); // once, though the press went on to the button inside
    EXPECT_EQ(otherClicks.count(), 1);

    for (const MouseButton button : {MouseButton::left, MouseButton::right, MouseButton::other})
        elsewhere().clickElsewhere({900, 300}, button);
    EXPECT_EQ(dismissals, 4);
}

TEST_F(PanelDismisserTest, onlyEscInAnotherApplicationDismisses)
{
    PanelDismisser dismisser(desktop.inputMonitor(), panel, [this] { ++dismissals; });
    for (const std::uint16_t key : {36, 48, 49, 0, 122}) // Return, Tab, Space, A, F1
        elsewhere().pressKeyElsewhere(key);
    EXPECT_EQ(dismissals, 0);
    elsewhere().pressKeyElsewhere(InputMonitor::escapeKeyCode);
    EXPECT_EQ(dismissals, 1);
}

TEST_F(PanelDismisserTest, afterRemovalNothingDismissesAndNoMonitorIsLeft)
{
    {
        PanelDismisser dismisser(desktop.inputMonitor(), panel, [this] { ++dismissals; });
        EXPECT_EQ(elsewhere().installedMonitorCount(), 2u);
        dismisser.remove();
        dismisser.remove();
        EXPECT_EQ(elsewhere().installedMonitorCount(), 0u);

        clickIn(otherButton);
        elsewhere().clickElsewhere({900, 300});
        elsewhere().pressKeyElsewhere(InputMonitor::escapeKeyCode);
        EXPECT_EQ(dismissals, 0);
    }
    {
        PanelDismisser dropped(desktop.inputMonitor(), panel, [this] { ++dismissals; });
    }
    EXPECT_EQ(elsewhere().installedMonitorCount(), 0u);
    clickIn(otherButton);
    EXPECT_EQ(dismissals, 0);
}

TEST_F(PanelDismisserTest, closingThePanelRemovesTheMonitors)
{
    PanelDismisser dismisser(desktop.inputMonitor(), panel, [this] { ++dismissals; });
    panel.close();
    EXPECT_EQ(elsewhere().installedMonitorCount(), 0u);
    clickIn(otherButton);
    elsewhere().pressKeyElsewhere(InputMonitor::escapeKeyCode);
    EXPECT_EQ(dismissals, 0);
}

TEST_F(PanelDismisserTest, whenTheDesktopRefusesMonitorsClicksInOurWindowsStillDismiss)
{
    elsewhere().setRefusesMonitors(true);
    PanelDismisser dismisser(desktop.inputMonitor(), panel, [this] { ++dismissals; });
    elsewhere().clickElsewhere({900, 300});
    EXPECT_EQ(dismissals, 0);
    clickIn(otherButton);
    EXPECT_EQ(dismissals, 1);
}

} // namespace
} // namespace quorvel::test
