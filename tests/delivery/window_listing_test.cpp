#include "delivery/window_listing.h"
#include "delivery/trusted_desktop_test.h"

namespace quorvel::test {
namespace {

class WindowListingTest : public TrustedDesktopTest {
protected:
    RunningApplication notes = desktop.apps().launch(QStringLiteral("com.apple.Notes"), QStringLiteral("Notes"));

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
    tree().script(addWindow(QStringLiteral("No minimised flag")), QStringLiteral("AXMinimized"), std::nullopt);
    addWindow(QStringLiteral(" \t\u00a0"));
    addWindow(QStringLiteral("\n"));
    tree().script(addWindow(QStringLiteral("No position")), QStringLiteral("AXPosition"), std::nullopt);
    tree().script(addWindow(QStringLiteral("Size as text")), QStringLiteral("AXSize"), QStringLiteral("300x200"));
    tree().script(addWindow(QStringLiteral("Untitled")), QStringLiteral("AXTitle"), std::nullopt);
    addWindow(QStringLiteral("  Recipes  "));

    EXPECT_EQ(listedTitles(),
              (QStringList{QStringLiteral("Shopping list"), QStringLiteral("Odd minimised value"),
                           QStringLiteral("No minimised flag"), QStringLiteral("\n"), QStringLiteral("  Recipes  ")}))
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
    const auto terminal = desktop.apps().launch(QStringLiteral("com.apple.Terminal"), QStringLiteral("Terminal"));
    tree().addWindow(terminal.processIdentifier, QStringLiteral("bash"), QRectF(0, 0, 500, 300));
    EXPECT_TRUE(listedTitles().isEmpty());
}

TEST_F(WindowListingTest, namesTheFocusedElseTheMainWindowEvenWhenMinimised)
{
    const AXElement application = tree().applicationElement(notes.processIdentifier);
    const AXElement list = addWindow(QStringLiteral("Shopping list"));
    const AXElement recipes = addWindow(QStringLiteral("Recipes"), QRectF(50, 60, 400, 300));
    EXPECT_EQ(focusedWindow(desktop.accessibility(), notes), std::nullopt);

    tree().script(application, QStringLiteral("AXMainWindow"), list);
    EXPECT_EQ(focusedWindow(desktop.accessibility(), notes)->title, QStringLiteral("Shopping list"));
    tree().script(recipes, QStringLiteral("AXMinimized"), true);
    tree().script(application, QStringLiteral("AXFocusedWindow"), recipes);
    EXPECT_EQ(focusedWindow(desktop.accessibility(), notes),
              (AppWindow{QStringLiteral("Recipes"), QRectF(50, 60, 400, 300)}));

    trustAccessibility(false);
    EXPECT_EQ(focusedWindow(desktop.accessibility(), notes), std::nullopt);
}

TEST_F(WindowListingTest, raisesTheChosenWindowAfterItMovedOrKeptItsTitle)
{
    const AXElement list = addWindow(QStringLiteral("Shopping list"), QRectF(10, 20, 300, 200));
    const AXElement recipes = addWindow(QStringLiteral("Recipes"), QRectF(400, 20, 300, 200));
    const AXElement minimised = addWindow(QStringLiteral("Old notes"), QRectF(800, 20, 300, 200));
    tree().script(minimised, QStringLiteral("AXMinimized"), true);
    const auto frontAt = [&](QPointF point) { return tree().elementAtPosition(tree().systemWideElement(), point); };
    // The window under a point shared by all three, as the desktop stacks them.
    const AXElement cover = addWindow(QStringLiteral("Cover"), QRectF(0, 0, 1200, 400));
    const struct {
        const char* name;
        AppWindow wanted;
        std::optional<AXElement> raised;
    } cases[] = {
        {"exactly as listed", {QStringLiteral("Recipes"), QRectF(400, 20, 300, 200)}, recipes},
        {"moved by 2 points, title changed", {QStringLiteral("Draft"), QRectF(12, 18, 302, 198)}, list},
        {"moved far, same title", {QStringLiteral("Recipes"), QRectF(900, 500, 300, 200)}, recipes},
        {"moved by 3 points with another title", {QStringLiteral("Draft"), QRectF(13, 20, 300, 200)}, std::nullopt},
        {"minimised", {QStringLiteral("Old notes"), QRectF(800, 20, 300, 200)}, std::nullopt},
    };
    for (const auto& example : cases) {
        tree().performAction(cover, QStringLiteral("AXRaise"));
        EXPECT_EQ(raiseWindow(desktop.accessibility(), example.wanted, notes), example.raised.has_value())
            << example.name;
        if (example.raised) {
            const QPointF corner = std::get<QPointF>(*tree().stored(*example.raised, QStringLiteral("AXPosition")));
            EXPECT_EQ(frontAt(corner), example.raised) << example.name << ": in front now";
            EXPECT_EQ(tree().stored(*example.raised, QStringLiteral("AXMain")), std::optional<AXValue>(true));
        }
    }
    trustAccessibility(false);
    EXPECT_FALSE(raiseWindow(desktop.accessibility(), {QStringLiteral("Recipes"), QRectF(400, 20, 300, 200)}, notes));
}

TEST(DisplayTitleTest, shortensWindowTitlesForLabels)
{
    const struct {
        const char* title;
        const char* application;
        const char* shown;
    } cases[] = {
        {"Inbox \u2014 Work | Mail", "Mail", "Inbox \u00b7 Work"},
        {"main.c - Project - Editor", "editor", "main.c \u00b7 Project"},
        {"1280\u00d7720", "Viewer", "1280\u00d7720"},
        {"\u2022 Draft \u2013 (2) Notes", "Writer", "Draft \u00b7 (2) Notes"},
        {"\U0001F4AC Chat | ~/src | .env", "Term", "Chat \u00b7 ~/src \u00b7 .env"},
        {"Mail", "Mail", "Mail"},
        {"abcdefghijklmnopqrstuvwxyz012345", "App", "abcdefghijklmnopqrstuvwxyz012345"},
        {"abcdefghijklmnopqrstuvwxyz0123456", "App", "abcdefghijklmnopqrstuvwxyz01234\u2026"},
        {"abcdefghijklmnopqrstuvwxyz1234 - x", "App", "abcdefghijklmnopqrstuvwxyz1234\u2026"},
        // Characters as the user counts them: each emoji is one.
        {"abcdefghijklmnopqrstuvwxyz\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600", "App",
         "abcdefghijklmnopqrstuvwxyz\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"},
        {"abcdefghijklmnopqrstuvwxyz\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600", "App",
         "abcdefghijklmnopqrstuvwxyz\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\u2026"},
    };
    for (const auto& example : cases)
        EXPECT_EQ(displayTitle(QString::fromUtf8(example.title), QString::fromUtf8(example.application)),
                  QString::fromUtf8(example.shown))
            << example.title;
}

} // namespace
} // namespace quorvel::test
