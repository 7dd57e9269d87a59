#include "delivery/browser_pages.h"
#include "delivery/window_listing.h"
#include "platform/key_codes.h"
#include "platform/linux/atspi_accessibility.h"
#include "platform/linux/x11/x11_window_list.h"
#include "platform/linux/x11/x11_window_raiser.h"
#include "platform/linux/x11/xtest_event_poster.h"
#include "support/real_desktop.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

constexpr quint32 keyA = 0;
constexpr quint32 rightArrow = 124;

// The selection of a real editor under Xvfb, read through the accessibility bus as the
// Send list reads it, and selected only through the X server, as a person would.
TEST(RealSelectedTextTest, readsTheEditorsSelectionAndNothingWithoutOne)
{
    QUORVEL_REQUIRE_REAL_DESKTOP();
    RealDesktop* desktop = RealDesktop::shared();
    X11WindowList windowList(desktop->display());
    X11WindowRaiser raiser(desktop->display());
    AtspiAccessibility accessibility(windowList, [&raiser](quint32 window) { return raiser.raise(window); });
    XTestEventPoster poster(desktop->display());

    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Quorvel reads this line");
    file.close();
    QProcess* process =
        desktop->launch(QStringLiteral("mousepad"), {QStringLiteral("--disable-server"), file.fileName()});
    if (!process)
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "mousepad is not installed";
    RunningApplication editor;
    editor.bundleIdentifier = QStringLiteral("org.xfce.mousepad");
    editor.processIdentifier = qint32(process->processId());
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return focusedWindow(accessibility, editor).has_value(); }, 20s))
        << "the editor shows its window";

    // Nothing is selected in a file just opened.
    EXPECT_TRUE(RealDesktop::waitUntil(
        [&] {
            const auto element = accessibility.applicationElement(editor.processIdentifier);
            return accessibility.attribute(element, QStringLiteral("AXFocusedUIElement")).has_value();
        },
        10s));
    EXPECT_EQ(focusedSelectedText(accessibility, editor), std::nullopt);

    ASSERT_TRUE(poster.postKeyEvent(keyA, true, keyFlag::command)); // Ctrl+A
    ASSERT_TRUE(poster.postKeyEvent(keyA, false, keyFlag::command));
    EXPECT_TRUE(RealDesktop::waitUntil(
        [&] { return focusedSelectedText(accessibility, editor) == QStringLiteral("Quorvel reads this line"); }, 5s));

    ASSERT_TRUE(poster.postKeyEvent(rightArrow, true, 0));
    ASSERT_TRUE(poster.postKeyEvent(rightArrow, false, 0));
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return !focusedSelectedText(accessibility, editor).has_value(); }, 5s));
    desktop->end(process);
}

} // namespace
} // namespace quorvel::test
