#include "delivery/input_finder.h"
#include "delivery/trusted_desktop_test.h"
#include "platform/background_queue.h"

#include <QThreadPool>

namespace quorvel::test {
namespace {

const QString manualAccessibility = QStringLiteral("AXManualAccessibility");

class PrepareAppTest : public TrustedDesktopTest {
protected:
    RunningApplication chat = desktop.apps().launch(QStringLiteral("com.openai.chat"), QStringLiteral("ChatGPT"));

    void TearDown() override { backgroundPool().waitForDone(); }

    // Whether the application was asked to expose its tree, once the background work ran.
    bool wasPrepared(const RunningApplication& application)
    {
        backgroundPool().waitForDone();
        return tree().stored(tree().applicationElement(application.processIdentifier), manualAccessibility) ==
            std::optional<AXValue>(true);
    }

    void prepare(const RunningApplication& application)
    {
        InputFinder::prepareApp(desktop.accessibility(), desktop.apps(), application);
    }
};

TEST_F(PrepareAppTest, asksTheApplicationToExposeItsTree)
{
    prepare(chat);
    EXPECT_TRUE(wasPrepared(chat));
}

TEST_F(PrepareAppTest, leavesQuorvelItselfAlone)
{
    const RunningApplication self = desktop.apps().currentApplication();
    prepare(self);
    EXPECT_FALSE(wasPrepared(self));
}

TEST_F(PrepareAppTest, doesNothingWithoutTrust)
{
    trustAccessibility(false);
    prepare(chat);
    trustAccessibility(true); // had the work run late, it would now succeed
    EXPECT_FALSE(wasPrepared(chat));
}

TEST_F(PrepareAppTest, givesTheApplicationAThirdOfASecondToAnswer)
{
    const auto slow = desktop.apps().launch(QStringLiteral("com.example.slow"), QStringLiteral("Slow"));
    tree().setResponseTime(chat.processIdentifier, 300ms);
    tree().setResponseTime(slow.processIdentifier, 301ms);

    prepare(chat);
    prepare(slow);
    EXPECT_TRUE(wasPrepared(chat));
    EXPECT_FALSE(wasPrepared(slow));
}

} // namespace
} // namespace quorvel::test
