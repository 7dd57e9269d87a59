#include "model/payloads/page_link.h"
#include "platform/background_queue.h"
#include "support/sim_desktop_test.h"

#include <QThreadPool>
#include <atomic>

namespace quorvel::test {
namespace {

using PageLink::Pending;
using PageLink::Shown;

const QString chrome = QStringLiteral("com.google.Chrome");

class PageLinkTest : public SimDesktopTest {
protected:
    RunningApplication browser = desktop.apps().launch(chrome, QStringLiteral("Google Chrome"));
    RunningApplication editor = desktop.apps().launch(QStringLiteral("com.microsoft.VSCode"), QStringLiteral("Code"));
    QStringList automatable{chrome};
    BrowserReader::Result page =
        BrowserReader::Result::page(QStringLiteral("Docs"), QStringLiteral("https://docs.example/"));
    std::atomic<int> reads{0};

    PageLink::BrowserPageReader reader()
    {
        return {[this](const QString& id) { return automatable.contains(id); },
                [this](const RunningApplication&) {
                    ++reads;
                    return page;
                }};
    }

    // A pending link whose fetch has ended.
    std::shared_ptr<const Pending> fetched(const std::optional<RunningApplication>& front)
    {
        auto pending = Pending::start(front, reader());
        backgroundPool().waitForDone();
        return pending;
    }

    void TearDown() override { backgroundPool().waitForDone(); }
};

TEST_F(PageLinkTest, fetchesTheFrontPageOfABrowserThatAllowsIt)
{
    const auto pending = fetched(browser);
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->pid(), browser.processIdentifier);
    EXPECT_EQ(pending->url(), QStringLiteral("https://docs.example/"));
    EXPECT_EQ(pending->pageTitle(), QStringLiteral("Docs"));
}

TEST_F(PageLinkTest, startsNothingUnlessTheFrontApplicationIsAnAllowingBrowser)
{
    RunningApplication nameless = browser;
    nameless.bundleIdentifier.clear();
    RunningApplication firefox = browser;
    firefox.bundleIdentifier = QStringLiteral("org.mozilla.firefox");

    EXPECT_FALSE(fetched(std::nullopt));
    EXPECT_FALSE(fetched(nameless));
    EXPECT_FALSE(fetched(editor));
    automatable.clear();
    EXPECT_FALSE(fetched(browser)) << "automation not yet allowed";
    EXPECT_EQ(reads, 0) << "nothing was sent, so the user was never asked";
    automatable << firefox.bundleIdentifier;
    EXPECT_TRUE(fetched(firefox)) << "a browser read without scripts is credited too";
}

TEST_F(PageLinkTest, onlyWebPagesAreKept)
{
    const struct {
        BrowserReader::Result result;
        bool kept;
    } cases[] = {
        {BrowserReader::Result::page(QStringLiteral("Plain"), QStringLiteral("http://plain.example/")), true},
        {BrowserReader::Result::page(QStringLiteral("Notes"), QStringLiteral("file:///home/me/notes.html")), false},
        {BrowserReader::Result::page(QStringLiteral("Settings"), QStringLiteral("chrome://settings")), false},
        {BrowserReader::Result::notAllowed(), false},
        {BrowserReader::Result::none(), false},
    };
    for (const auto& example : cases) {
        page = example.result;
        const auto pending = fetched(browser);
        ASSERT_TRUE(pending);
        EXPECT_EQ(pending->url().has_value(), example.kept) << example.result.url().toStdString();
        EXPECT_EQ(pending->pageTitle().has_value(), example.kept);
    }
}

TEST(PageLinkTitles, aWindowShowsThePageWhenItsTitleIsThePagesOrStartsWithItAndABlank)
{
    const std::optional<QString> none;
    const struct {
        std::optional<QString> window;
        std::optional<QString> page;
        bool match;
    } cases[] = {
        {QStringLiteral("Docs"), QStringLiteral("Docs"), true},
        {QStringLiteral("Docs - Google Chrome - Work"), QStringLiteral("Docs"), true},
        {QStringLiteral("  Docs - Work\n"), QStringLiteral(" Docs "), true},
        {QStringLiteral("Docs2 - Work"), QStringLiteral("Docs"), false},
        {QStringLiteral("Docs-Work"), QStringLiteral("Docs"), false},
        {QStringLiteral("docs"), QStringLiteral("Docs"), false},
        {none, QStringLiteral("Docs"), false},
        {QStringLiteral("Docs"), none, false},
        {QStringLiteral("   "), QStringLiteral(" "), false},
    };
    for (const auto& example : cases)
        EXPECT_EQ(PageLink::titlesMatch(example.window, example.page), example.match)
            << example.window.value_or(QStringLiteral("(none)")).toStdString() << " / "
            << example.page.value_or(QStringLiteral("(none)")).toStdString();
}

TEST_F(PageLinkTest, aCaptureIsCreditedToThePageItsWindowShowsElseToTheApplication)
{
    page = BrowserReader::Result::page(QStringLiteral("Docs"), QStringLiteral("https://WWW.Docs.Example/guide"));
    const auto pending = fetched(browser);
    const Shown sameTitle{browser.processIdentifier, QStringLiteral("Docs - Work"), false};
    const Shown otherTitle{browser.processIdentifier, QStringLiteral("Inbox"), false};
    const Shown front{browser.processIdentifier, std::nullopt, true};
    const Shown editorWindow{editor.processIdentifier, QStringLiteral("Docs"), false};
    const Shown gone{4242, QStringLiteral("Docs"), false};
    const auto name = [&](const std::optional<Shown>& shown, const std::shared_ptr<const Pending>& link) {
        return PageLink::sourceName(shown, link, desktop.apps());
    };

    EXPECT_EQ(name(sameTitle, pending), QStringLiteral("docs.example"));
    EXPECT_EQ(name(front, pending), QStringLiteral("docs.example")) << "the front window needs no title";
    EXPECT_EQ(name(otherTitle, pending), QStringLiteral("Google Chrome"));
    EXPECT_EQ(name(editorWindow, pending), QStringLiteral("Code")) << "the page is another process's";
    EXPECT_EQ(name(sameTitle, nullptr), QStringLiteral("Google Chrome"));
    EXPECT_EQ(name(gone, pending), std::nullopt);
    EXPECT_EQ(name(std::nullopt, pending), std::nullopt);
}

TEST_F(PageLinkTest, aLocalPageLeavesTheBrowsersName)
{
    page = BrowserReader::Result::page(QStringLiteral("Notes"), QStringLiteral("file:///home/me/notes.html"));
    const Shown front{browser.processIdentifier, std::nullopt, true};
    EXPECT_EQ(PageLink::sourceName(front, fetched(browser), desktop.apps()), QStringLiteral("Google Chrome"));
}

TEST_F(PageLinkTest, theWindowUnderAPointIsTheFrontmostOrdinaryWindowOfAnotherApplication)
{
    // One 1440 × 900 screen: the point (100, 800) in bottom-left points is (100, 100) in
    // the window list's top-left points.
    auto& windows = desktop.windows();
    windows.open(editor, QRectF(0, 0, 600, 400), QStringLiteral("main.c"));
    windows.open(browser, QRectF(50, 50, 600, 400), QStringLiteral("Docs - Work"));
    windows.open(desktop.apps().currentApplication(), QRectF(80, 80, 100, 100), QStringLiteral("Quorvel"));
    windows.open(editor, QRectF(90, 90, 50, 50), QStringLiteral("Tooltip"), WindowLayer::overlay);

    EXPECT_EQ(Shown::underPoint(QPointF(100, 800), desktop.screens(), windows, desktop.apps()),
              (Shown{browser.processIdentifier, QStringLiteral("Docs - Work"), false}));
    EXPECT_EQ(Shown::underPoint(QPointF(20, 880), desktop.screens(), windows, desktop.apps()),
              (Shown{editor.processIdentifier, QStringLiteral("main.c"), false}));
    EXPECT_EQ(Shown::underPoint(QPointF(1000, 100), desktop.screens(), windows, desktop.apps()), std::nullopt);

    desktop.displays().setScreens({});
    EXPECT_EQ(Shown::underPoint(QPointF(100, 800), desktop.screens(), windows, desktop.apps()), std::nullopt);
}

TEST_F(PageLinkTest, aWindowByNumberNeedsAKnownOwner)
{
    auto& windows = desktop.windows();
    const WindowInfo untitled = windows.open(browser, QRectF(0, 0, 300, 200));
    WindowInfo ownerless;
    ownerless.bounds = QRectF(0, 0, 300, 200);
    ownerless = windows.open(ownerless);

    EXPECT_EQ(Shown::forWindow(untitled.number, windows), (Shown{browser.processIdentifier, std::nullopt, false}));
    EXPECT_EQ(Shown::forWindow(ownerless.number, windows), std::nullopt);
    EXPECT_EQ(Shown::forWindow(9999, windows), std::nullopt);
}

} // namespace
} // namespace quorvel::test
