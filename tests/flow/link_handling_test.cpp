#include "flow/link_handling.h"

#include "flow_fixture.h"

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

class LinkHandlingTest : public FlowTest {
protected:
    LinkHandlingTest()
    {
        preferences.setAfterPaste(AfterPaste::pasteAndSend);
        desktop.apps().launch(QStringLiteral("com.openai.chat"), QStringLiteral("ChatGPT"));
        registry.refresh();
    }

    LinkHandling links{LinkHandling::Services{
        flow, preferences, registry, desktop.workspace(), desktop.scheduler(), [this] { return chatTabs; },
        [this](std::function<void()> work) { held.append(std::move(work)); }, [this] { ++shortcutSettingsOpened; }}};
    QList<AgentTarget> chatTabs;
    QList<std::function<void()>> held; // browser lookups not yet answered
    int shortcutSettingsOpened = 0;
};

TEST_F(LinkHandlingTest, LinksTurnedOffRunNothingAndOfferTheSettings)
{
    preferences.setAllowLinks(false);
    links.handle(QStringLiteral("quorvel://area?to=clipboard"));
    EXPECT_TRUE(started.isEmpty());
    ASSERT_NE(resultView(), nullptr);
    EXPECT_EQ(resultView()->fields().title, QStringLiteral("Links are turned off"));
    EXPECT_TRUE(resultView()->fields().isProblem);
    ASSERT_EQ(resultView()->fields().actions.size(), 1);
    resultView()->fields().actions.first().run();
    EXPECT_EQ(shortcutSettingsOpened, 1);
}

TEST_F(LinkHandlingTest, DestinationWordsNeverPressReturnAndUnaskedContentIsConfirmed)
{
    struct WordCase {
        const char* link;
        SendChoice choice;
        bool confirm;
        const char* start;
    };
    const std::vector<WordCase> cases{
        {"quorvel://area?to=Folder", SendChoice{SendChoice::Folder{}}, false,
         "startScreenshot(window false, markup false)"},
        {"quorvel://screen?to=ask", SendChoice{SendChoice::Choose{}}, true, "captureFullScreen"},
        {"quorvel://clipboard?to=choose", SendChoice{SendChoice::Choose{}}, true, "takeClipboard"},
        {"quorvel://text?ask=Why", SendChoice{}, true, "takeSelection(link false)"},
        {"quorvel://page?to=%20", SendChoice{}, true, "takePage"},
        {"quorvel://window", SendChoice{}, false, "startScreenshot(window true, markup false)"},
    };
    for (const WordCase& entry : cases) {
        SCOPED_TRACE(entry.link);
        started.clear();
        flow.routing().unconfirmedCaptures = 0;
        links.handle(QString::fromUtf8(entry.link));
        EXPECT_EQ(started, QStringList{QString::fromUtf8(entry.start)});
        EXPECT_EQ(flow.routing().sendChoice, entry.choice);
        EXPECT_EQ(flow.routing().sendOverride, std::optional<bool>(false)) << "a link never presses Return";
        EXPECT_EQ(flow.routing().unconfirmedCaptures, entry.confirm ? 1 : 0);
    }
}

TEST_F(LinkHandlingTest, ARepeatIgnoresItsDestinationAndALinkWaitsNoTurnWhileOneIsConfirmed)
{
    links.handle(QStringLiteral("quorvel://repeat?to=Nobody&ask=hi"));
    EXPECT_EQ(resultView(), nullptr) << "a repeat goes where the last send went";
    EXPECT_EQ(started, QStringList{QStringLiteral("startScreenshot(window false, markup false)")});
    EXPECT_EQ(flow.routing().questionNext, std::nullopt);

    // A preview that a link opened waits for the user: the next link is refused and said so.
    auto* waiting = new FloatingPanel(desktop.screens(), ColorScheme::light, new QWidget);
    flow.panels().preview.show(waiting);
    flow.setConfirmingPreview(waiting);
    started.clear();
    for (const char* link : {"quorvel://screen", "quorvel://area?to=chatgpt"}) {
        flow.closeResult();
        links.handle(QString::fromUtf8(link));
        EXPECT_TRUE(started.isEmpty()) << link;
        ASSERT_NE(resultView(), nullptr);
        EXPECT_EQ(resultView()->fields().title, QStringLiteral("A send is waiting for you"));
    }
    EXPECT_EQ(flow.panels().preview.panel(), waiting);
    flow.panels().preview.close();
    links.handle(QStringLiteral("quorvel://screen"));
    EXPECT_EQ(started, QStringList{QStringLiteral("captureFullScreen")}) << "once it went, links run again";
}

TEST_F(LinkHandlingTest, ALinkTooLongToReadIsRefusedWithAWordAndALinkOfAnotherKindWithout)
{
    links.handle(QStringLiteral("quorvel://screen?ask=") + QString(maxLinkLength, u'a'));
    EXPECT_TRUE(started.isEmpty());
    ASSERT_NE(resultView(), nullptr);
    EXPECT_EQ(resultView()->fields().title, QStringLiteral("That link is too long"));

    flow.closeResult();
    links.handle(QStringLiteral("quorvel://shot"));
    EXPECT_EQ(resultView(), nullptr);
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(LinkHandlingTest, NamesReachRunningAppsAndChatTabsAndASilentBrowserCountsAsNone)
{
    links.handle(QStringLiteral("quorvel://area?to=chatgpt"));
    ASSERT_TRUE(flow.routing().sendChoice.is<SendChoice::Agent>());
    EXPECT_EQ(std::get<SendChoice::Agent>(flow.routing().sendChoice.value).target.bundleID,
              QStringLiteral("com.openai.chat"));

    // A chat tab, answered off the main thread.
    chatTabs = {AgentTarget{QStringLiteral("org.mozilla.firefox"), QStringLiteral("Claude in Firefox"), false,
                            WebTab{1, 1, QStringLiteral("Claude"), QStringLiteral("https://claude.ai/new")},
                            std::nullopt}};
    started.clear();
    links.handle(QStringLiteral("quorvel://area?to=claude.ai"));
    EXPECT_TRUE(started.isEmpty()) << "nothing runs before the browsers answered";
    ASSERT_EQ(held.size(), 1);
    held.takeFirst()();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(started.size(), 1);
    ASSERT_TRUE(flow.routing().sendChoice.is<SendChoice::Agent>());
    EXPECT_TRUE(std::get<SendChoice::Agent>(flow.routing().sendChoice.value).target.webTab);

    // Browsers that do not answer within the bound: the name is refused, a late answer dropped.
    started.clear();
    links.handle(QStringLiteral("quorvel://area?to=%0ANobody%07"));
    advance(LinkHandling::chatTabsBound);
    ASSERT_NE(resultView(), nullptr);
    EXPECT_EQ(resultView()->fields().title, QStringLiteral("No app called “Nobody\uFFFD”"));
    held.takeFirst()();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(started.isEmpty());
}

} // namespace
} // namespace quorvel::test
