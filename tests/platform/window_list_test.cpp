#include "support/sim_desktop_test.h"

namespace quorvel::test {
namespace {

QList<quint32> numbersOf(const QList<WindowInfo>& windows)
{
    QList<quint32> numbers;
    for (const auto& window : windows)
        numbers.append(window.number);
    return numbers;
}

class SimWindowListTest : public SimDesktopTest {
protected:
    sim::SimWindowList& windows() { return desktop.windows(); }
    const WindowList& list() { return desktop.windowList(); }

    RunningApplication notes = desktop.apps().launch(QStringLiteral("com.apple.Notes"), QStringLiteral("Notes"));
    RunningApplication terminal =
        desktop.apps().launch(QStringLiteral("com.apple.Terminal"), QStringLiteral("Terminal"));
};

TEST_F(SimWindowListTest, listsFrontToBackWithHigherLayersInFront)
{
    const auto menu = windows().open(terminal, {10, 10, 200, 300}, {}, WindowLayer::popUpMenu);
    const auto note = windows().open(notes, {0, 0, 800, 600}, QStringLiteral("Groceries"));
    const auto shell = windows().open(terminal, {100, 100, 700, 500}, QStringLiteral("zsh"));
    EXPECT_EQ(numbersOf(list().windows()), (QList<quint32>{menu.number, shell.number, note.number}));

    windows().bringToFront(note.number);
    EXPECT_EQ(numbersOf(list().windows()), (QList<quint32>{menu.number, note.number, shell.number}));
    EXPECT_EQ(note.ownerName, QStringLiteral("Notes"));
    EXPECT_EQ(note.ownerPid, notes.processIdentifier);
}

TEST_F(SimWindowListTest, offScreenWindowsAndDesktopElementsAreListedOnlyWhenAskedFor)
{
    const auto wallpaper = windows().open(notes, {0, 0, 1440, 900}, {}, WindowLayer::desktop);
    const auto hidden = windows().open(notes, {0, 0, 400, 300}, QStringLiteral("Minimised"));
    windows().setOnScreen(hidden.number, false);
    const auto shown = windows().open(terminal, {0, 0, 400, 300}, QStringLiteral("zsh"));

    const struct {
        WindowListOptions options;
        QList<quint32> expected;
    } cases[] = {
        {{}, {shown.number}},
        {{.onScreenOnly = false, .excludeDesktopElements = true}, {shown.number, hidden.number}},
        {{.onScreenOnly = true, .excludeDesktopElements = false}, {shown.number, wallpaper.number}},
        {{.onScreenOnly = false, .excludeDesktopElements = false}, {shown.number, hidden.number, wallpaper.number}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(numbersOf(list().windows(each.options)), each.expected)
            << "on screen only " << each.options.onScreenOnly << ", desktop excluded "
            << each.options.excludeDesktopElements;
}

TEST_F(SimWindowListTest, theWindowUnderAPointIsTheFrontmostOrdinaryOneOfAnotherOwner)
{
    const RunningApplication self = desktop.apps().currentApplication();
    const auto back = windows().open(notes, {0, 0, 800, 600}, QStringLiteral("Back"));
    const auto front = windows().open(terminal, {100, 100, 200, 200}, QStringLiteral("Front"));
    windows().open(self, {150, 150, 20, 20}, QStringLiteral("Our panel"));
    windows().open(terminal, {400, 0, 50, 50}, {}, WindowLayer::popUpMenu);
    WindowInfo ownerless;
    ownerless.bounds = {500, 500, 50, 50};
    windows().open(ownerless);
    const auto minimised = windows().open(terminal, {600, 0, 50, 50}, QStringLiteral("Minimised"));
    windows().setOnScreen(minimised.number, false);

    const struct {
        QPointF point;
        std::optional<quint32> expected;
        const char* why;
    } cases[] = {
        {{150, 150}, front.number, "both hold it: the front one; our own panel is passed over"},
        {{300, 150}, back.number, "the right edge of the front window is outside it"},
        {{299.5, 299.5}, front.number, "just inside the bottom right corner"},
        {{410, 10}, back.number, "a menu is not an ordinary window"},
        {{510, 510}, back.number, "a window with no owner process is passed over"},
        {{610, 10}, back.number, "a minimised window is not on screen"},
        {{900, 10}, std::nullopt, "no window there"},
    };
    for (const auto& each : cases) {
        const auto found = list().windowAt(each.point, self.processIdentifier);
        EXPECT_EQ(found ? std::optional(found->number) : std::nullopt, each.expected) << each.why;
    }
}

TEST_F(SimWindowListTest, theOwnerOfAWindowNumberIsKnownOnAndOffScreen)
{
    const auto note = windows().open(notes, {0, 0, 800, 600}, QStringLiteral("Groceries"));
    windows().setOnScreen(note.number, false);
    WindowInfo ownerless;
    ownerless.bounds = {0, 0, 10, 10};
    const auto helper = windows().open(ownerless);

    EXPECT_EQ(list().ownerOf(note.number), notes.processIdentifier);
    EXPECT_EQ(list().window(note.number)->title, QStringLiteral("Groceries"));
    EXPECT_EQ(list().ownerOf(helper.number), std::nullopt);
    EXPECT_EQ(list().ownerOf(9999), std::nullopt);
}

TEST_F(SimWindowListTest, anApplicationThatQuitsTakesItsWindowsWithIt)
{
    const auto note = windows().open(notes, {0, 0, 800, 600});
    const auto shell = windows().open(terminal, {0, 0, 800, 600});
    desktop.apps().terminate(terminal.processIdentifier);
    settle();

    EXPECT_EQ(numbersOf(list().windows()), QList<quint32>{note.number});
    EXPECT_FALSE(list().window(shell.number));
}

} // namespace
} // namespace quorvel::test
