#include "hub/permissions/permissions_page.h"
#include "panels/controls/styled_button.h"

#include "support/sim_desktop_test.h"

namespace quorvel::test {
namespace {

using PermissionPane = Permissions::Pane;

PermissionStates readingOf(bool screen, bool accessibility, bool microphone, std::optional<bool> speech = {})
{
    return {screen, accessibility, microphone, speech};
}

// "Allowed" or the button's look, row by row in page order.
QStringList shownStates(const PermissionGroups& groups)
{
    QStringList states;
    for (const auto* rows : {&groups.needed, &groups.optional})
        for (const PermissionRow& row : *rows)
            states.append(row.granted       ? QStringLiteral("Allowed")
                              : row.primary ? QStringLiteral("Allow!")
                                            : QStringLiteral("Allow"));
    return states;
}

// "Allowed Allow! Allow" as a list.
QStringList statesOf(const char* words)
{
    return QString::fromLatin1(words).split(QLatin1Char(' '));
}

TEST(PermissionRows, atMostTheFirstMissingPermissionIsPrimary)
{
    struct Case {
        PermissionStates reading;
        QStringList shown;
        std::optional<QString> missing;
    };
    const QList<Case> cases = {
        {readingOf(true, true, true), statesOf("Allowed Allowed Allowed"), std::nullopt},
        {readingOf(true, true, true, true), statesOf("Allowed Allowed Allowed Allowed"), std::nullopt},
        {readingOf(false, true, false), statesOf("Allow! Allowed Allow"), QStringLiteral("Screen Recording")},
        {readingOf(true, true, false), statesOf("Allowed Allowed Allow!"), QStringLiteral("Microphone")},
        {readingOf(true, false, true), statesOf("Allowed Allow! Allowed"), QStringLiteral("Accessibility")},
        {readingOf(true, true, true, false), statesOf("Allowed Allowed Allowed Allow!"),
         QStringLiteral("Speech Recognition")},
        {readingOf(false, false, false, false), statesOf("Allow! Allow Allow Allow"),
         QStringLiteral("Screen Recording")},
    };
    for (const Case& example : cases) {
        const PermissionGroups groups = permissionRows(example.reading);
        EXPECT_EQ(shownStates(groups), example.shown) << example.shown.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(missingPermissionName(example.reading), example.missing);
    }
}

class PermissionsPageTest : public SimDesktopTest {
protected:
    void grant(PermissionPane pane, Permissions::Status status = Permissions::Status::granted)
    {
        desktop.privacy().setStatus(pane, status);
    }
    std::unique_ptr<PermissionsPage> makePage()
    {
        return std::make_unique<PermissionsPage>(desktop.permissions(), desktop.scheduler(), ColorScheme::light);
    }
};

TEST_F(PermissionsPageTest, aGrantShowsAtTheNextTickAndAnUnchangedTickRebuildsNothing)
{
    grant(PermissionPane::accessibility);
    auto page = makePage();
    EXPECT_EQ(shownStates(page->shown()), statesOf("Allow! Allowed Allow"));
    ASSERT_NE(page->allowButton(PermissionPane::screen), nullptr);
    EXPECT_TRUE(std::holds_alternative<ActionButton>(page->allowButton(PermissionPane::screen)->buttonStyle()));
    EXPECT_TRUE(std::holds_alternative<QuietButton>(page->allowButton(PermissionPane::microphone)->buttonStyle()));

    advance(PermissionWatch::interval * 3);
    EXPECT_EQ(page->builds(), 1) << "nothing changed";
    EXPECT_EQ(page->watch().tick(), 0);

    grant(PermissionPane::screen);
    advance(PermissionWatch::interval - 1ms);
    EXPECT_EQ(page->builds(), 1) << "not before the tick";
    advance(1ms);
    EXPECT_EQ(page->builds(), 2);
    EXPECT_EQ(page->watch().tick(), 1);
    EXPECT_EQ(page->allowButton(PermissionPane::screen), nullptr);
    ASSERT_NE(page->allowButton(PermissionPane::microphone), nullptr);
    EXPECT_TRUE(std::holds_alternative<ActionButton>(page->allowButton(PermissionPane::microphone)->buttonStyle()))
        << "the next one missing takes the primary look";
}

TEST_F(PermissionsPageTest, allowAsksWhileItCanAndOpensThePaneOnceAsked)
{
    grant(PermissionPane::screen);
    grant(PermissionPane::accessibility);
    auto page = makePage();
    page->allowButton(PermissionPane::microphone)->click();
    EXPECT_EQ(desktop.privacy().requests(), QList<PermissionPane>{PermissionPane::microphone});
    EXPECT_TRUE(desktop.privacy().openedPanes().isEmpty()) << "the first time only the question";

    grant(PermissionPane::microphone, Permissions::Status::denied);
    page->allowButton(PermissionPane::microphone)->click();
    EXPECT_EQ(desktop.privacy().requests().size(), 1);
    EXPECT_EQ(desktop.privacy().openedPanes(), QList<PermissionPane>{PermissionPane::microphone});

    grant(PermissionPane::accessibility, Permissions::Status::denied);
    advance(PermissionWatch::interval);
    page->allowButton(PermissionPane::accessibility)->click();
    EXPECT_EQ(desktop.privacy().requests().last(), PermissionPane::accessibility);
    EXPECT_EQ(desktop.privacy().openedPanes().last(), PermissionPane::accessibility) << "always after the request";
}

TEST_F(PermissionsPageTest, speechHasARowOnlyWhereItIsAPermissionOfItsOwn)
{
    auto without = makePage();
    EXPECT_EQ(without->shown().optional.size(), 1);
    desktop.privacy().setSpeechPermission(true);
    auto with = makePage();
    ASSERT_EQ(with->shown().optional.size(), 2);
    EXPECT_EQ(with->shown().optional.at(1).title, QStringLiteral("Speech Recognition"));
}

} // namespace
} // namespace quorvel::test
