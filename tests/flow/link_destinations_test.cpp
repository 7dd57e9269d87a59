#include "flow/link_destinations.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

AgentTarget namedApp(const QString& bundleID, const QString& name)
{
    return AgentTarget{bundleID, name, false, std::nullopt, std::nullopt};
}

AgentTarget chatTab(const QString& browserID, const QString& name, const QString& url)
{
    return AgentTarget{browserID, name, false, WebTab{1, 1, QStringLiteral("Chat"), url}, std::nullopt};
}

const QString chromeID = QStringLiteral("com.google.Chrome");
const QString firefoxID = QStringLiteral("org.mozilla.firefox");

QString browserNameOf(const QString& bundleID)
{
    if (bundleID == chromeID)
        return QStringLiteral("Google Chrome");
    return bundleID; // a browser that is not running: its identifier
}

TEST(LinkDestinationsTest, NormalFormsOfNames)
{
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("Google  Chrome"), QStringLiteral("chrome")},
        {QStringLiteral("google chrome"), QStringLiteral("chrome")},
        {QStringLiteral("Chrome"), QStringLiteral("chrome")},
        {QStringLiteral("  Claude \t"), QStringLiteral("claude")},
        {QStringLiteral("Claude\u00a0in\nGoogle Chrome"), QStringLiteral("claude in chrome")},
        {QStringLiteral("   "), QString()},
    };
    for (const auto& [name, form] : cases)
        EXPECT_EQ(linkNameForm(name), form) << qPrintable(name);
}

TEST(LinkDestinationsTest, ChatTabsAnswerToServiceHostBrowserAndDisplayName)
{
    const AgentTarget tab =
        chatTab(chromeID, QStringLiteral("Claude in Google Chrome"), QStringLiteral("https://www.claude.ai/chat/1"));
    EXPECT_EQ(
        linkNames(tab, QStringLiteral("Google Chrome")),
        (QSet<QString>{QStringLiteral("claude"), QStringLiteral("claude.ai"), QStringLiteral("claude in chrome")}));
    EXPECT_TRUE(linkNames(namedApp(chromeID, QStringLiteral("Google Chrome")), QStringLiteral("x")).isEmpty());
    const AgentTarget noHost = chatTab(firefoxID, QStringLiteral("Chat in Firefox"), QStringLiteral("about:blank"));
    EXPECT_EQ(linkNames(noHost, QStringLiteral("Firefox")),
              (QSet<QString>{QStringLiteral("in firefox"), QStringLiteral("chat in firefox")}));
}

TEST(LinkDestinationsTest, NamesFindTheFirstMatchingTarget)
{
    const QList<AgentTarget> apps{
        namedApp(QStringLiteral("com.anthropic.claudefordesktop"), QStringLiteral("Claude")),
        namedApp(chromeID, QStringLiteral("Google Chrome")),
        namedApp(QStringLiteral("org.example.Notes"), QStringLiteral("Notes")),
        namedApp(QStringLiteral("org.other.Notes"), QStringLiteral("Notes")),
    };
    const QList<AgentTarget> tabs{
        chatTab(chromeID, QStringLiteral("Claude in Google Chrome"), QStringLiteral("https://claude.ai/new")),
        chatTab(firefoxID, QStringLiteral("ChatGPT in Firefox"), QStringLiteral("https://chatgpt.com/")),
        chatTab(chromeID, QStringLiteral("ChatGPT in Google Chrome"), QStringLiteral("https://chatgpt.com/c/2")),
    };
    struct NameCase {
        QString to;
        std::optional<AgentTarget> expected;
    };
    const std::vector<NameCase> cases{
        // An application wins over a browser chat of the same name.
        {QStringLiteral("Claude"), apps[0]},
        {QStringLiteral("CLAUDE"), apps[0]},
        {QStringLiteral("com.anthropic.ClaudeForDesktop"), apps[0]},
        {QStringLiteral("Chrome"), apps[1]},
        {QStringLiteral("google   chrome"), apps[1]},
        {QStringLiteral("com.google.chrome"), apps[1]},
        // Two applications of one name: the earlier in the registry's order.
        {QStringLiteral("notes"), apps[2]},
        {QStringLiteral("Claude in Google Chrome"), tabs[0]},
        {QStringLiteral("claude in chrome"), tabs[0]},
        {QStringLiteral("claude.ai"), tabs[0]},
        // The stored host has no "www.".
        {QStringLiteral("www.claude.ai"), std::nullopt},
        // The first tab of a service wins; a browser that is not running answers by its identifier.
        {QStringLiteral("ChatGPT"), tabs[1]},
        {QStringLiteral("chatgpt in org.mozilla.firefox"), tabs[1]},
        {QStringLiteral("ChatGPT in Firefox"), tabs[1]},
        {QStringLiteral("chatgpt in google chrome"), tabs[2]},
        {QStringLiteral("Slack"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("   "), std::nullopt},
    };
    for (const NameCase& entry : cases) {
        SCOPED_TRACE(qPrintable(entry.to));
        auto found = findAppNamed(entry.to, apps);
        if (!found)
            found = findChatTabNamed(entry.to, tabs, browserNameOf);
        EXPECT_EQ(found, entry.expected);
    }
}

TEST(LinkDestinationsTest, ShownNamesAreShortAndPrintable)
{
    const QString sixty(60, u'x');
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("Claude"), QStringLiteral("Claude")},
        {sixty, sixty},
        {sixty + u'y', QString(59, u'x') + u'\u2026'},
        {QStringLiteral("a\nb\u202Ec\td"), QStringLiteral("a\uFFFDb\uFFFDc\uFFFDd")},
        // A letter with its accent is never split by the cut.
        {QString(59, u'x') + QStringLiteral("e\u0301"), QString(59, u'x') + QStringLiteral("e\u0301")},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(shownLinkName(name), shown) << qPrintable(name);
}

} // namespace
} // namespace quorvel
