#include "model/agents/app_window.h"
#include "model/agents/web_tab.h"

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

const QString editor = QStringLiteral("main.c — Project");
const QRectF editorFrame(100, 200, 800, 600);

struct SamenessCase {
    const char* what;
    AppWindow other;
    bool same;
};

void PrintTo(const SamenessCase& example, std::ostream* out)
{
    *out << example.what;
}

class WindowSamenessTest : public testing::TestWithParam<SamenessCase> { };

TEST_P(WindowSamenessTest, recognisesAWindowAgainByFrameElseByTitle)
{
    const AppWindow window{editor, editorFrame};
    EXPECT_EQ(window.isSame(GetParam().other), GetParam().same) << GetParam().what;
    EXPECT_EQ(GetParam().other.isSame(window), GetParam().same) << "the test is symmetric";
}

INSTANTIATE_TEST_SUITE_P(
    AppWindow, WindowSamenessTest,
    testing::Values(
        SamenessCase{"moved 2.9 points, renamed", {QStringLiteral("other"), QRectF(102.9, 200, 800, 600)}, true},
        SamenessCase{"moved 3 points, renamed", {QStringLiteral("other"), QRectF(103, 200, 800, 600)}, false},
        SamenessCase{"moved up 2 points, 2 points taller", {QStringLiteral("x"), QRectF(100, 198, 800, 602)}, true},
        SamenessCase{"3 points narrower, renamed", {QStringLiteral("x"), QRectF(100, 200, 797, 600)}, false},
        SamenessCase{"moved far, same title", {editor, QRectF(900, 700, 400, 300)}, true},
        SamenessCase{
            "moved far, title with other spacing", {editor + QLatin1Char(' '), QRectF(900, 700, 400, 300)}, false}));

TEST(AppWindow, equalityIsExactUnlikeTheSamenessTest)
{
    const AppWindow window{editor, editorFrame};
    EXPECT_EQ(window, (AppWindow{editor, editorFrame}));
    // A frame a hair away compares fuzzily equal as a QRectF; as a window it differs.
    const AppWindow nudged{editor, QRectF(100.000000000001, 200, 800, 600)};
    ASSERT_EQ(nudged.frame, editorFrame);
    EXPECT_FALSE(window == nudged);
    EXPECT_TRUE(window.isSame(nudged));
    EXPECT_FALSE(window == (AppWindow{QStringLiteral("main.c"), editorFrame}));
}

TEST(WebTab, equalWhenAllFourFieldsAre)
{
    const WebTab tab{1, 2, QStringLiteral("Chat"), QStringLiteral("https://chat.example/")};
    EXPECT_EQ(tab, (WebTab{1, 2, QStringLiteral("Chat"), QStringLiteral("https://chat.example/")}));
    EXPECT_NE(tab, (WebTab{2, 2, QStringLiteral("Chat"), QStringLiteral("https://chat.example/")}));
    EXPECT_NE(tab, (WebTab{1, 3, QStringLiteral("Chat"), QStringLiteral("https://chat.example/")}));
    EXPECT_NE(tab, (WebTab{1, 2, QStringLiteral("chat"), QStringLiteral("https://chat.example/")}));
    EXPECT_NE(tab, (WebTab{1, 2, QStringLiteral("Chat"), QStringLiteral("https://chat.example")}));
}

TEST(WebTab, onlyTheListedBrowsersBelongToAFamily)
{
    EXPECT_EQ(WebTab::family(QStringLiteral("com.apple.SafariTechnologyPreview")), BrowserFamily::safari);
    EXPECT_EQ(WebTab::family(QStringLiteral("company.thebrowser.dia")), BrowserFamily::chromium);
    EXPECT_EQ(WebTab::family(QStringLiteral("com.vivaldi.Vivaldi")), BrowserFamily::chromium);
    EXPECT_EQ(WebTab::family(QStringLiteral("org.mozilla.firefox")), std::nullopt);
    EXPECT_EQ(WebTab::family(QStringLiteral("com.google.chrome")), std::nullopt) << "identifiers are exact";
    EXPECT_EQ(WebTab::family({}), std::nullopt);
}

} // namespace
} // namespace quorvel::test
