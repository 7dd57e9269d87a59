#include "model/app_window.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(AppWindowTest, equalityIsExactButTheSameWindowTestAllowsThreePoints)
{
    const AppWindow chat{QStringLiteral("Chat"), QRectF(100, 50, 800, 600)};
    const struct {
        AppWindow other;
        bool equal;
        bool same;
    } cases[] = {
        {chat, true, true},
        {{QStringLiteral("Chat"), QRectF(101, 50, 800, 600)}, false, true},
        {{QStringLiteral("Other"), QRectF(102.9, 47.1, 802.9, 597.1)}, false, true},
        {{QStringLiteral("Other"), QRectF(103, 50, 800, 600)}, false, false}, // strictly less than 3
        {{QStringLiteral("Other"), QRectF(100, 50, 800, 597)}, false, false},
        {{QStringLiteral("Chat"), QRectF(500, 500, 300, 200)}, false, true}, // moved far, same title
    };
    for (const auto& example : cases) {
        EXPECT_EQ(chat == example.other, example.equal) << example.other.title.toStdString();
        EXPECT_EQ(isSameWindow(chat, example.other), example.same) << example.other.frame.x();
        EXPECT_EQ(isSameWindow(example.other, chat), example.same) << "symmetric";
    }
}

TEST(WebTabTest, equalWhenAllFourFieldsAre)
{
    const WebTab tab{1, 2, QStringLiteral("Docs"), QStringLiteral("https://example.org")};
    EXPECT_EQ(tab, (WebTab{1, 2, QStringLiteral("Docs"), QStringLiteral("https://example.org")}));
    EXPECT_NE(tab, (WebTab{1, 3, QStringLiteral("Docs"), QStringLiteral("https://example.org")}));
    EXPECT_NE(tab, (WebTab{1, 2, QStringLiteral("Docs"), QStringLiteral("https://example.org/")}));
}

} // namespace
} // namespace quorvel
