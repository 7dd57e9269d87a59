#include "platform/qt/qt_pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(QtPasteboardTest, writesTypedItemsAndCountsEveryNewContentOnce)
{
    QtPasteboard pasteboard;
    const qint64 start = pasteboard.changeCount();
    ASSERT_TRUE(pasteboard.write({{Pasteboard::textType, "caf\xc3\xa9"},
                                  {QStringLiteral("x-kde-passwordManagerHint"), "secret"},
                                  {QStringLiteral("org.nspasteboard.TransientType"), {}}}));
    EXPECT_EQ(pasteboard.changeCount(), start + 1) << "our own write counts once";
    EXPECT_EQ(pasteboard.string(), QStringLiteral("caf\u00e9"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("caf\u00e9")) << "plain text for everyone";
    EXPECT_EQ(pasteboard.data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
    EXPECT_TRUE(pasteboard.types().contains(QStringLiteral("org.nspasteboard.TransientType")));
    EXPECT_EQ(pasteboard.data(Pasteboard::pngType), std::nullopt);

    QGuiApplication::clipboard()->setText(QStringLiteral("copied by someone else"));
    EXPECT_EQ(pasteboard.changeCount(), start + 2);
    EXPECT_EQ(pasteboard.string(), QStringLiteral("copied by someone else"));

    pasteboard.clearContents();
    EXPECT_EQ(pasteboard.changeCount(), start + 3);
    EXPECT_EQ(pasteboard.string(), std::nullopt);
}

} // namespace
} // namespace quorvel
