#include "delivery/browser_pages.h"
#include "support/sim_desktop_test.h"

namespace quorvel::test {
namespace {

const QString safari = QStringLiteral("com.apple.Safari");
const QString arc = QStringLiteral("company.thebrowser.Browser");
const QString firefox = QStringLiteral("org.mozilla.firefox");

class BrowserPagesTest : public SimDesktopTest {
protected:
    sim::SimBrowserScripting& browsers() { return desktop.browsers(); }

    BrowserReader::Result frontPageOf(const QString& bundleIdentifier)
    {
        RunningApplication browser;
        browser.bundleIdentifier = bundleIdentifier;
        browser.processIdentifier = 700;
        return frontPage(desktop.browserScripting(), browser);
    }
};

TEST_F(BrowserPagesTest, readsTheFrontPageOfAScriptableBrowser)
{
    browsers().setAutomationAllowed(safari, true);
    browsers().setFrontTab(safari, QStringLiteral("Release notes"), QStringLiteral("https://example.org/notes"));
    browsers().setAutomationAllowed(arc, true);
    browsers().setFrontTab(arc, QString(), QStringLiteral("https://example.org/"));

    EXPECT_EQ(
        frontPageOf(safari),
        BrowserReader::Result::page(QStringLiteral("Release notes"), QStringLiteral("https://example.org/notes")));
    EXPECT_EQ(frontPageOf(arc), BrowserReader::Result::page(QString(), QStringLiteral("https://example.org/")))
        << "an empty title is still a page";
    EXPECT_EQ(browsers().queries(),
              (QList<sim::SimBrowserScripting::Query>{{safari, BrowserFamily::safari}, {arc, BrowserFamily::chromium}}))
        << "each browser gets its own family's query";
}

TEST_F(BrowserPagesTest, aRefusedBrowserIsNotAllowedAndAnyOtherFailureIsNone)
{
    browsers().setFrontTab(safari, QStringLiteral("Notes"), QStringLiteral("https://example.org/"));
    EXPECT_EQ(frontPageOf(safari), BrowserReader::Result::notAllowed());

    browsers().setAutomationAllowed(safari, true);
    browsers().setScriptsFail(safari, true);
    EXPECT_EQ(frontPageOf(safari), BrowserReader::Result::none());

    browsers().setScriptsFail(safari, false);
    browsers().closeWindows(safari);
    EXPECT_EQ(frontPageOf(safari), BrowserReader::Result::none());

    browsers().setFrontTab(safari, QStringLiteral("Blank"), QString());
    EXPECT_EQ(frontPageOf(safari), BrowserReader::Result::none()) << "a page needs an address";
}

TEST_F(BrowserPagesTest, onlyScriptableBrowsersAreAsked)
{
    browsers().setAutomationAllowed(firefox, true);
    browsers().setFrontTab(firefox, QStringLiteral("Notes"), QStringLiteral("https://example.org/"));

    EXPECT_EQ(frontPageOf(firefox), BrowserReader::Result::none());
    EXPECT_EQ(frontPageOf(QString()), BrowserReader::Result::none());
    EXPECT_TRUE(browsers().queries().isEmpty()) << "nothing was sent, so nobody was asked";
}

TEST_F(BrowserPagesTest, automationIsAllowedOnlyWhereTheUserAllowedIt)
{
    browsers().setAutomationAllowed(arc, true);
    EXPECT_TRUE(canAutomate(desktop.browserScripting(), arc));
    EXPECT_FALSE(canAutomate(desktop.browserScripting(), safari));
    EXPECT_FALSE(canAutomate(desktop.browserScripting(), QString()));
    EXPECT_TRUE(browsers().queries().isEmpty()) << "the check never runs a script";
}

} // namespace
} // namespace quorvel::test
