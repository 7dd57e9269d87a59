#include "model/payloads/handoff_failure.h"
#include "support/translation_table.h"

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

const QString onClipboard = QStringLiteral("It's on your clipboard.");

TEST(HandoffFailure, equalWhenTheSameCaseCarriesTheSameText)
{
    EXPECT_EQ(HandoffFailure::targetGone(QStringLiteral("Claude")),
              HandoffFailure::targetGone(QStringLiteral("Claude")));
    EXPECT_NE(HandoffFailure::targetGone(QStringLiteral("Claude")),
              HandoffFailure::targetGone(QStringLiteral("Codex")));
    EXPECT_NE(HandoffFailure::targetGone(QStringLiteral("Claude")),
              HandoffFailure::focusMoved(QStringLiteral("Claude")));
    EXPECT_EQ(HandoffFailure::noTarget(), HandoffFailure::noTarget());
}

TEST(HandoffFailure, eachFailureHasItsTitleAndMessage)
{
    const QString claude = QStringLiteral("Claude");
    const struct {
        HandoffFailure failure;
        QString stage;
        std::optional<QString> title;
        std::optional<QString> message;
    } cases[] = {
        {HandoffFailure::targetGone(claude), QStringLiteral("app_gone"), QStringLiteral("Claude didn't open"),
         onClipboard},
        {HandoffFailure::focusMoved(claude), QStringLiteral("tab_select"), QStringLiteral("Not pasted into Claude"),
         QStringLiteral("Quorvel couldn't switch to the chat tab in Claude, so no keys were pressed. ") + onClipboard},
        {HandoffFailure::focusMoved(claude), QStringLiteral("tab_changed"), QStringLiteral("Not pasted into Claude"),
         QStringLiteral("The tab in Claude isn't the chat any more, so no keys were pressed. ") + onClipboard},
        {HandoffFailure::focusMoved(claude), QStringLiteral("window_not_shown"),
         QStringLiteral("Not pasted into Claude"),
         QStringLiteral("Another window of Claude came to the front, so no keys were pressed. ") + onClipboard},
        {HandoffFailure::focusMoved(claude), QStringLiteral("keys_held"), QStringLiteral("Not pasted into Claude"),
         QStringLiteral("A key was still held down, so no keys were pressed. ") + onClipboard},
        {HandoffFailure::focusMoved(claude), QStringLiteral("front_lost_box_search"),
         QStringLiteral("Not pasted into Claude"),
         QStringLiteral("Another app came to the front, so no keys were pressed. ") + onClipboard},
        {HandoffFailure::accessibilityMissing(), QStringLiteral("no_accessibility"),
         QStringLiteral("Quorvel can't paste yet"),
         onClipboard + QStringLiteral(" Allow Accessibility so it can paste for you.")},
        {HandoffFailure::couldNotWriteClipboard(), QStringLiteral("clipboard"), QStringLiteral("Could not copy"),
         QStringLiteral("The clipboard refused this content.")},
        {HandoffFailure::noTarget(), QStringLiteral("no_target"), std::nullopt, std::nullopt},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(example.failure.title(), example.title) << example.stage.toStdString();
        EXPECT_EQ(example.failure.message(example.stage, onClipboard), example.message) << example.stage.toStdString();
    }
}

TEST(HandoffFailure, titlesAreTranslatedButAnApplicationThatDidNotOpenIsNot)
{
    ScopedTranslations german({{QStringLiteral("Not pasted into %@"), QStringLiteral("Nicht in %@ eingefügt")},
                               {QStringLiteral(" didn't open"), QStringLiteral(" ging nicht auf")}});
    EXPECT_EQ(HandoffFailure::focusMoved(QStringLiteral("Claude")).title(),
              QStringLiteral("Nicht in Claude eingefügt"));
    EXPECT_EQ(HandoffFailure::targetGone(QStringLiteral("Claude")).title(), QStringLiteral("Claude didn't open"));
}

} // namespace
} // namespace quorvel::test
