#include "flow/picture_move.h"

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

TEST(PictureMoveTest, whatTheResultSaysAfterTheMove)
{
    const QString claude = QStringLiteral("Claude");
    const QString chat = QStringLiteral("ChatGPT");
    struct Case {
        const char* what;
        DeliveryOutcome outcome;
        bool takesOut;
        std::optional<MoveReport> report;
    };
    const QList<Case> cases = {
        {"a failed delivery", DeliveryOutcome::failed(HandoffFailure::noTarget()), true,
         MoveReport{QStringLiteral("Not moved to Claude"), QStringLiteral("It's still in ChatGPT."), true,
                    std::nullopt}},
        {"only copied", DeliveryOutcome::copied(), false,
         MoveReport{QStringLiteral("Not moved to Claude"), QStringLiteral("It's still in ChatGPT."), true,
                    std::nullopt}},
        {"no message box", DeliveryOutcome::pasted(false, false), true,
         MoveReport{QStringLiteral("Couldn't find Claude's message box"),
                    QStringLiteral("It's still in ChatGPT, and on your clipboard. Click in the box and press Ctrl+V."),
                    false, 7.0}},
        {"in, nothing to take out", DeliveryOutcome::pasted(false, true), false,
         MoveReport{QStringLiteral("Added to Claude"), QStringLiteral("Remove it from ChatGPT yourself."), false, 8.0}},
        {"in, the picture is taken out first", DeliveryOutcome::pasted(false, true), true, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moveReport(c.outcome, c.takesOut, claude, chat), c.report) << c.what;

    EXPECT_EQ(takeOutReport(true, claude, chat),
              (MoveReport{QStringLiteral("Moved to Claude"), QStringLiteral("Taken out of ChatGPT."), false, 3.0}));
    const MoveReport left = takeOutReport(false, claude, chat);
    EXPECT_EQ(left.title, QStringLiteral("Added to Claude"));
    EXPECT_EQ(left.lifetime, 8.0);
    EXPECT_FALSE(left.problem);
}

} // namespace
} // namespace quorvel::test
