#include "delivery/browser_pages.h"
#include "delivery/trusted_desktop_test.h"
#include "platform/accessible_browser_tabs.h"

namespace quorvel::test {
namespace {

const QString firefoxID = QStringLiteral("org.mozilla.firefox");

TEST(TabLines, FieldsNumbersAndAddressesDecide)
{
    struct Case {
        QString line;
        std::optional<WebTab> tab;
    };
    const Case cases[] = {
        {QStringLiteral("1\t2\thttps://claude.ai/\tClaude"),
         WebTab{1, 2, QStringLiteral("Claude"), QStringLiteral("https://claude.ai/")}},
        {QStringLiteral("+3\t-1\thttps://a.example/"), WebTab{3, -1, QString(), QStringLiteral("https://a.example/")}},
        {QStringLiteral("1\t1\thttps://a.example/\tTitle\twith a tab"),
         WebTab{1, 1, QStringLiteral("Title"), QStringLiteral("https://a.example/")}},
        {QStringLiteral("1\t1"), std::nullopt},
        {QStringLiteral("one\t1\thttps://a.example/\tT"), std::nullopt},
        {QStringLiteral("1\t1 \thttps://a.example/\tT"), std::nullopt},
        {QStringLiteral("1\t1\t\tT"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseTabLine(c.line), c.tab) << qPrintable(c.line);
}

TEST(ChatServices, HostsAndTheirSubdomainsAreKnown)
{
    struct Case {
        QString url;
        std::optional<QString> name;
    };
    const Case cases[] = {
        {QStringLiteral("https://chatgpt.com/c/1"), QStringLiteral("ChatGPT")},
        {QStringLiteral("https://chat.openai.com/"), QStringLiteral("ChatGPT")},
        {QStringLiteral("https://Claude.AI/new"), QStringLiteral("Claude")},
        {QStringLiteral("https://www.perplexity.ai/"), QStringLiteral("Perplexity")},
        {QStringLiteral("https://notclaude.ai/"), std::nullopt},
        {QStringLiteral("https://claude.ai.example.org/"), std::nullopt},
        {QStringLiteral("file:///home/me/claude.ai"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chatServiceName(c.url), c.name) << qPrintable(c.url);
}

// A browser whose tabs show in its windows' tab strips, read through the accessibility
// interface: each tab names the page it shows, and each page gives its address.
class AccessibleTabsTest : public TrustedDesktopTest {
protected:
    AccessibleBrowserTabs tabs{desktop.accessibility()};
    RunningApplication browser = desktop.apps().launch(firefoxID, QStringLiteral("Firefox"));
    AXElement application = tree().applicationElement(browser.processIdentifier);
    QList<AXElement> pressed;

    struct Page {
        QString title;
        QString url;
        bool selected = false;
    };

    void SetUp() override
    {
        TrustedDesktopTest::SetUp();
        // A pressed tab becomes the selected one.
        tree().onAction = [this](const AXElement& element, const QString& action) {
            if (action != QLatin1String("AXPress"))
                return false;
            pressed.append(element);
            tree().script(element, QStringLiteral("AXSelected"), true);
            return true;
        };
    }

    AXElement addWindow(const QString& title, const QList<Page>& pages)
    {
        const AXElement window = tree().addWindow(browser.processIdentifier, title, QRectF(0, 0, 1200, 900));
        const AXElement toolbar = tree().addChild(window, QStringLiteral("AXToolbar"));
        const AXElement strip = tree().addChild(toolbar, QStringLiteral("AXTabGroup"));
        tree().addChild(strip, QStringLiteral("AXGroup"));
        const AXElement content = tree().addChild(window, QStringLiteral("AXGroup"));
        for (const Page& page : pages) {
            const AXElement tab = tree().addChild(strip, QStringLiteral("AXRadioButton"));
            tree().script(tab, QStringLiteral("AXTitle"), page.title);
            tree().script(tab, QStringLiteral("AXSelected"), page.selected);
            const AXElement frame = tree().addChild(content, QStringLiteral("AXScrollArea"));
            const AXElement document = tree().addChild(frame, QStringLiteral("AXWebArea"));
            if (!page.url.isEmpty())
                tree().script(document, QStringLiteral("AXURL"), page.url);
            tree().script(tab, QStringLiteral("AXLinkedUIElements"), QList<AXElement>{frame});
        }
        tree().addChild(strip, QStringLiteral("AXButton"));
        return window;
    }
};

TEST_F(AccessibleTabsTest, ListsTheFrontWindowFirstAndLeavesPrivateWindowsOut)
{
    addWindow(QStringLiteral("Docs — Mozilla Firefox"),
              {{QStringLiteral("Docs"), QStringLiteral("https://example.org/docs"), true},
               {QStringLiteral("Claude"), QStringLiteral("https://claude.ai/chat/1")}});
    addWindow(QStringLiteral("Secret — Mozilla Firefox Private Browsing"),
              {{QStringLiteral("Secret"), QStringLiteral("https://chatgpt.com/"), true}});
    const AXElement front = addWindow(QStringLiteral("ChatGPT — Mozilla Firefox"),
                                      {{QStringLiteral("Not loaded yet"), QString()},
                                       {QStringLiteral("ChatGPT"), QStringLiteral("https://chatgpt.com/c/7"), true}});
    tree().script(application, QStringLiteral("AXFocusedWindow"), front);

    EXPECT_EQ(tabs.tabList(firefoxID, browser.processIdentifier, BrowserFamily::accessible),
              std::optional<QString>(QStringLiteral("1\t1\t\tNot loaded yet\n"
                                                    "1\t2\thttps://chatgpt.com/c/7\tChatGPT\n"
                                                    "2\t1\thttps://example.org/docs\tDocs\n"
                                                    "2\t2\thttps://claude.ai/chat/1\tClaude\n")));
    EXPECT_EQ(tabs.frontTab(firefoxID, browser.processIdentifier, BrowserFamily::accessible),
              BrowserReader::Result::page(QStringLiteral("ChatGPT"), QStringLiteral("https://chatgpt.com/c/7")));

    // As targets: only the chat services' tabs, named for the service and the browser.
    browser.localizedName.clear();
    const auto targets = chatTabTargets(tabs, {browser});
    ASSERT_EQ(targets.size(), 2);
    EXPECT_EQ(targets[0].name, QStringLiteral("ChatGPT in browser"));
    EXPECT_EQ(targets[0].webTab, (WebTab{1, 2, QStringLiteral("ChatGPT"), QStringLiteral("https://chatgpt.com/c/7")}));
    EXPECT_EQ(targets[1].name, QStringLiteral("Claude in browser"));
    EXPECT_EQ(targets[1].bundleID, firefoxID);
}

// Chromium's shape: its tabs name no page and carry more than the title, and its window
// shows only the selected tab's page, which gives the title and the address.
TEST_F(AccessibleTabsTest, AWindowThatShowsOnlyTheSelectedTabsPageGivesThatPageByItsOwnTitle)
{
    const AXElement window =
        tree().addWindow(browser.processIdentifier, QStringLiteral("New chat – Claude - Chromium"), {0, 0, 1200, 900});
    const AXElement content = tree().addChild(window, QStringLiteral("AXGroup"));
    const AXElement document = tree().addChild(content, QStringLiteral("AXWebArea"));
    tree().script(document, QStringLiteral("AXTitle"), QStringLiteral("New chat – Claude"));
    tree().script(document, QStringLiteral("AXURL"), QStringLiteral("https://claude.ai/new"));
    const AXElement strip =
        tree().addChild(tree().addChild(window, QStringLiteral("AXGroup")), QStringLiteral("AXTabGroup"));
    for (const auto& [name, selected] :
         {std::pair{QStringLiteral("Docs - Memory usage - 20.1 MB"), false},
          std::pair{QStringLiteral("New chat – Claude - Memory usage - 22.8 MB"), true}}) {
        const AXElement tab = tree().addChild(strip, QStringLiteral("AXRadioButton"));
        tree().script(tab, QStringLiteral("AXTitle"), name);
        tree().script(tab, QStringLiteral("AXSelected"), selected);
    }
    tree().script(application, QStringLiteral("AXFocusedWindow"), window);

    const auto page =
        BrowserReader::Result::page(QStringLiteral("New chat – Claude"), QStringLiteral("https://claude.ai/new"));
    EXPECT_EQ(tabs.frontTab(firefoxID, browser.processIdentifier, BrowserFamily::accessible), page);
    const auto targets = chatTabTargets(tabs, {browser});
    ASSERT_EQ(targets.size(), 1);
    EXPECT_EQ(targets[0].webTab, (WebTab{1, 2, page.title(), page.url()}));

    // A tab in the background shows no page, so its address is not known.
    EXPECT_EQ(tabs.tabList(firefoxID, browser.processIdentifier, BrowserFamily::accessible),
              std::optional<QString>(QStringLiteral("1\t1\t\tDocs - Memory usage - 20.1 MB\n"
                                                    "1\t2\thttps://claude.ai/new\tNew chat – Claude\n")));
}

TEST_F(AccessibleTabsTest, SwitchingPressesTheTabAndNeedsItToExist)
{
    const AXElement window = addWindow(QStringLiteral("Docs — Mozilla Firefox"),
                                       {{QStringLiteral("Docs"), QStringLiteral("https://example.org/"), true},
                                        {QStringLiteral("Claude"), QStringLiteral("https://claude.ai/")}});
    tree().script(application, QStringLiteral("AXFocusedWindow"), window);

    EXPECT_TRUE(tabs.switchTab(firefoxID, browser.processIdentifier, BrowserFamily::accessible, 1, 2));
    ASSERT_EQ(pressed.size(), 1);
    EXPECT_EQ(tree().stored(pressed[0], QStringLiteral("AXTitle")), AXValue(QStringLiteral("Claude")));
    EXPECT_FALSE(tabs.switchTab(firefoxID, browser.processIdentifier, BrowserFamily::accessible, 1, 3));
    EXPECT_FALSE(tabs.switchTab(firefoxID, browser.processIdentifier, BrowserFamily::accessible, 2, 1));

    // Untrusted, nothing is read and nobody is asked.
    trustAccessibility(false);
    EXPECT_FALSE(tabs.canAutomate(firefoxID));
    EXPECT_TRUE(chatTabTargets(tabs, {browser}).isEmpty());
}

TEST_F(AccessibleTabsTest, TheSelectedTextOfTheFocusedElement)
{
    const AXElement window = tree().addWindow(browser.processIdentifier, QStringLiteral("W"), QRectF(0, 0, 100, 100));
    const AXElement field = tree().addChild(window, QStringLiteral("AXTextArea"), QRectF(0, 0, 50, 50));
    tree().script(application, QStringLiteral("AXFocusedUIElement"), field);
    tree().script(field, QStringLiteral("AXSelectedText"), QStringLiteral("picked"));
    EXPECT_EQ(focusedSelectedText(desktop.accessibility(), browser), std::optional<QString>(QStringLiteral("picked")));
    tree().script(field, QStringLiteral("AXSelectedText"), QString());
    EXPECT_EQ(focusedSelectedText(desktop.accessibility(), browser), std::nullopt) << "an empty selection is none";

    RunningApplication files;
    files.bundleIdentifier = QStringLiteral("org.gnome.Nautilus");
    EXPECT_TRUE(isKnownFileManager(files));
    EXPECT_FALSE(isKnownFileManager(browser));
}

} // namespace
} // namespace quorvel::test
