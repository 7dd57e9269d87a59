#include "delivery/trusted_desktop_test.h"
#include "delivery/window_listing.h"

namespace quorvel::test {
namespace {

class WindowListingTest : public TrustedDesktopTest {
protected:
    RunningApplication notes =
        desktop.apps().launch(QStringLiteral("com.apple.Notes"), QStringLiteral("Notes"));

    AXElement addWindow(const QString& title, const QRectF& frame = QRectF(10, 20, 300, 200))
    {
        return tree().addWindow(notes.processIdentifier, title, frame);
    }

    QStringList listedTitles()
    {
        QStringList titles;
        for (const AppWindow& window : listWindows(desktop.accessibility(), notes))
            titles << window.title;
        return titles;
    }
};

TEST_F(WindowListingTest, keepsOnlyStandardShownWindowsWithTitlePositionAndSize)
{
    addWindow(QStringLiteral("Shopping list"));
    tree().script(addWindow(QStringLiteral("Font panel")), QStringLiteral("AXSubrole"),
                  QStringLiteral("AXFloatingWindow"));
    tree().script(addWindow(QStringLiteral("No subrole")), QStringLiteral("AXSubrole"), std::nullopt);
    tree().script(addWindow(QStringLiteral("Minimised")), QStringLiteral("AXMinimized"), true);
    // Only a flag that reads true hides a window.
    tree().script(addWindow(QStringLiteral("Odd minimised value")), QStringLiteral("AXMinimized"),
                  QStringLiteral("yes"));
    tree().script(addWindow(QStringLiteral("No minimised flag")), QStringLiteral("AXMinimized"),
                  std::nullopt);
    addWindow(QStringLiteral(" \t\u00a0"));
    addWindow(QStringLiteral("\n"));
    tree().script(addWindow(QStringLiteral("No position")), QStringLiteral("AXPosition"), std::nullopt);
    tree().script(addWindow(QStringLiteral("Size as text")), QStringLiteral("AXSize"),
                  QStringLiteral("300x200"));
    tree().script(addWindow(QStringLiteral("Untitled")), QStringLiteral("AXTitle"), std::nullopt);
    addWindow(QStringLiteral("  Recipes  "));

    EXPECT_EQ(listedTitles(),
              (QStringList{QStringLiteral("Shopping list"), QStringLiteral("Odd minimised value"),
                           QStringLiteral("No minimised flag"), QStringLiteral("\n"),
                           QStringLiteral("  Recipes  ")}))
        << "in the application's order, titles as read";
}

TEST_F(WindowListingTest, framesComeFromPositionAndSizeInAccessibilityCoordinates)
{
    addWindow(QStringLiteral("Shopping list"), QRectF(-40.5, 25, 800, 600.25));

    const auto windows = listWindows(desktop.accessibility(), notes);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows.first(), (AppWindow{QStringLiteral("Shopping list"), QRectF(-40.5, 25, 800, 600.25)}));
}

TEST_F(WindowListingTest, givesNothingWithoutTrust)
{
    addWindow(QStringLiteral("Shopping list"));
    trustAccessibility(false);
    EXPECT_TRUE(listedTitles().isEmpty());
}

TEST_F(WindowListingTest, anApplicationThatAnswersTooSlowlyHasNoWindows)
{
    addWindow(QStringLiteral("Shopping list"));

    tree().setResponseTime(notes.processIdentifier, 250ms);
    EXPECT_EQ(listedTitles(), QStringList{QStringLiteral("Shopping list")});
    tree().setResponseTime(notes.processIdentifier, 251ms);
    EXPECT_TRUE(listedTitles().isEmpty());
}

TEST_F(WindowListingTest, anotherApplicationsWindowsAreNotListed)
{
    const auto terminal =
        desktop.apps().launch(QStringLiteral("com.apple.Terminal"), QStringLiteral("Terminal"));
    tree().addWindow(terminal.processIdentifier, QStringLiteral("bash"), QRectF(0, 0, 500, 300));
    EXPECT_TRUE(listedTitles().isEmpty());
}

} // namespace
} // namespace quorvel::test
