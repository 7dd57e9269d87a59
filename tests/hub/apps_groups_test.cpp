#include "hub/apps_groups/application_list_dialog.h"
#include "hub/apps_groups/other_apps_group.h"
#include "hub/apps_groups/routes_group.h"
#include "hub/apps_groups/usual_place_group.h"

#include "hub_groups_fixture.h"
#include "model/localized_text.h"
#include "panels/controls/settings_group.h"
#include "panels/flow_row.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace quorvel::test {
namespace {

const QString chatAgent = QStringLiteral("com.openai.chat");
const QString claudeAgent = QStringLiteral("com.anthropic.claudefordesktop");
const QString fileManager = QStringLiteral("com.apple.finder");

QStringList idsOf(const QList<AgentTarget>& targets)
{
    QStringList ids;
    for (const AgentTarget& target : targets)
        ids.append(target.bundleID);
    return ids;
}

// What the chooser was asked for, and the answer the test gives back.
struct ChooserStandIn {
    int opened = 0;
    std::function<void(std::optional<QString>)> pending;

    ApplicationChooser chooser()
    {
        return [this](std::function<void(std::optional<QString>)> done) {
            ++opened;
            pending = std::move(done);
        };
    }
    void answer(std::optional<QString> bundleID)
    {
        auto done = std::exchange(pending, {});
        ASSERT_TRUE(done);
        done(std::move(bundleID));
    }
};

class AppsGroupsTest : public HubGroupsFixture {
protected:
    AppsGroupsTest()
    {
        desktop.apps().install(chatAgent, QStringLiteral("ChatGPT"));
        desktop.apps().install(claudeAgent, QStringLiteral("Claude"));
        registry.refresh();
    }

    QString ownID() const { return desktop.workspace().currentApplication().bundleIdentifier; }

    RoutesEditor::Services routeServices()
    {
        return {preferences, registry, targets, desktop.workspace(), chooser.chooser()};
    }
    OtherAppsEditor::Services otherAppServices()
    {
        return {preferences, registry, targets, desktop.workspace(), chooser.chooser()};
    }

    ChooserStandIn chooser;
};

TEST_F(AppsGroupsTest, fromOffersRunningOrdinaryAppsWithoutRulesOncePerAppByName)
{
    desktop.apps().launch(QStringLiteral("org.zed.Zed"), QStringLiteral("zed"));
    desktop.apps().launch(QStringLiteral("com.slack.Slack"), QStringLiteral("Slack"));
    desktop.apps().launch(QStringLiteral("com.slack.Slack"), QStringLiteral("Slack")); // a second copy
    desktop.apps().launch(QStringLiteral("org.gnome.Notes"), QStringLiteral("Notes"));
    desktop.apps().launch(QStringLiteral("org.helper"), QStringLiteral("Helper"), ActivationPolicy::accessory);
    desktop.apps().launch(fileManager, QStringLiteral("Finder"));
    desktop.apps().launch(
        RunningApplication{QString(), QStringLiteral("No id"), 900, ActivationPolicy::regular, false, QString()});
    desktop.apps().launch(ownID(), QStringLiteral("Quorvel"));
    desktop.apps().launch(QStringLiteral("org.ruled"), QStringLiteral("Ruled"));
    desktop.apps().install(QStringLiteral("org.picked"), QStringLiteral("Mail picked"));
    preferences.setRoutes({{QStringLiteral("org.ruled"), chatAgent}});

    RoutesEditor editor(routeServices());
    EXPECT_EQ(idsOf(editor.candidateApps()),
              (QStringList{QStringLiteral("org.gnome.Notes"), QStringLiteral("com.slack.Slack"),
                           QStringLiteral("org.zed.Zed")}))
        << "regular only, own id, the file manager and ruled apps out, case ignored in the order";

    editor.setFrom(RoutesEditor::otherEntry);
    chooser.answer(QStringLiteral("org.picked"));
    EXPECT_EQ(editor.from(), QStringLiteral("org.picked"));
    EXPECT_EQ(idsOf(editor.candidateApps()),
              (QStringList{QStringLiteral("org.picked"), QStringLiteral("org.gnome.Notes"),
                           QStringLiteral("com.slack.Slack"), QStringLiteral("org.zed.Zed")}))
        << "an app picked through Other… and not running is kept, sorted with the rest";
}

TEST_F(AppsGroupsTest, otherCancelledOrOurselvesResetsFrom)
{
    RoutesEditor editor(routeServices());
    for (const std::optional<QString>& answer : {std::optional<QString>(), std::optional(ownID())}) {
        editor.setFrom(RoutesEditor::otherEntry);
        EXPECT_EQ(chooser.opened > 0, true);
        EXPECT_FALSE(editor.canAdd()) << "Add waits while the chooser decides";
        chooser.answer(answer);
        EXPECT_EQ(editor.from(), QString());
    }
}

TEST_F(AppsGroupsTest, addingARuleReplacesTheOneWithTheSameFromAndAppends)
{
    const QString slack = QStringLiteral("com.slack.Slack");
    const QString notes = QStringLiteral("org.gnome.Notes");
    desktop.apps().launch(slack, QStringLiteral("Slack"));
    preferences.setRoutes({{slack, chatAgent}, {notes, chatAgent}});
    RoutesGroup group(routeServices(), dropdowns, desktop.screens());
    EXPECT_FALSE(group.addButton()->isEnabled());

    RoutesEditor& editor = group.editor();
    editor.setTo(claudeAgent);
    editor.setFrom(claudeAgent);
    EXPECT_EQ(editor.to(), QString()) << "the same app never stands on both sides";
    EXPECT_FALSE(idsOf(editor.targetApps()).contains(claudeAgent));

    editor.setFrom(RoutesEditor::otherEntry);
    chooser.answer(slack);
    editor.setTo(claudeAgent);
    ASSERT_TRUE(group.addButton()->isEnabled());
    group.addButton()->click();
    EXPECT_EQ(preferences.routes(), (QList<Route>{{notes, chatAgent}, {slack, claudeAgent}}));
    EXPECT_EQ(editor.from(), QString());
    EXPECT_EQ(editor.to(), QString());

    nextTurn();
    ASSERT_EQ(group.removeButtons().size(), 2);
    group.removeButtons().first()->click();
    EXPECT_EQ(preferences.routes(), (QList<Route>{{slack, claudeAgent}}));
}

TEST_F(AppsGroupsTest, theUsualPlaceNoteFollowsTheChoice)
{
    UsualPlaceGroup group(preferences, registry, targets, dropdowns, desktop.screens());
    EXPECT_EQ(group.card()->noteLabel()->text(), localizedText(usualPlaceNote(UsualPlace::lastAI)));
    preferences.setUsualPlace(UsualPlace::lastApp);
    EXPECT_EQ(group.card()->noteLabel()->text(), localizedText(usualPlaceNote(UsualPlace::lastApp)));
    EXPECT_EQ(group.placeList()->currentTitle(), QStringLiteral("The app you used last, from this page"));
}

TEST_F(AppsGroupsTest, theUsualPlaceIsNamedAsTheTrayNamesIt)
{
    const QString firefox = QStringLiteral("org.mozilla.firefox");
    desktop.apps().launch(firefox, QStringLiteral("Firefox ESR"));
    UsualPlaceGroup group(preferences, registry, targets, dropdowns, desktop.screens());
    EXPECT_EQ(group.placeNow(), QStringLiteral("Last AI App")) << "nothing remembered yet";

    registry.noteChatTab(AgentTarget{firefox, QStringLiteral("Claude in Firefox ESR"), false,
                                     WebTab{1, 2, QStringLiteral("Chat"), QStringLiteral("https://claude.ai/new")},
                                     std::nullopt});
    group.show();
    EXPECT_EQ(group.placeNow(), QStringLiteral("Last AI App (Claude in Firefox ESR)"))
        << "named afresh when the page shows";

    preferences.setPinnedTargetID(claudeAgent);
    EXPECT_EQ(group.placeNow(), QStringLiteral("Claude"));
    preferences.setClipboardOnly(true);
    EXPECT_EQ(group.placeNow(), QStringLiteral("Clipboard Only"));
}

TEST_F(AppsGroupsTest, suggestionsAreInstalledTableAppsThatAreNeitherAgentsNorAdded)
{
    const QString slack = QStringLiteral("com.slack.Slack");
    const QString thunderbird = QStringLiteral("thunderbird");
    const QString mousepad = QStringLiteral("org.xfce.mousepad");
    for (const auto& [id, name] :
         {std::pair{slack, QStringLiteral("Slack")}, std::pair{thunderbird, QStringLiteral("Thunderbird")},
          std::pair{mousepad, QStringLiteral("Mousepad")},
          std::pair{QStringLiteral("org.not.in.table"), QStringLiteral("Other")}})
        desktop.apps().install(id, name);
    preferences.setCustomAgentIDs({thunderbird}); // the user made it an agent
    preferences.setExtraAppIDs({mousepad});
    registry.refresh();

    OtherAppsGroup group(otherAppServices());
    EXPECT_EQ(idsOf(group.editor().suggestions()), QStringList{slack});
    ASSERT_EQ(group.chips().size(), 1);
    EXPECT_EQ(group.chips().first()->toolTip(), QStringLiteral("Add Slack"));

    group.chips().first()->click();
    EXPECT_EQ(preferences.extraAppIDs(), (QStringList{mousepad, slack}));
    EXPECT_TRUE(registry.sendableIDs().contains(slack)) << "the registry takes the new app up at once";
    nextTurn();
    EXPECT_TRUE(group.chips().isEmpty());
    EXPECT_FALSE(group.chipFlow()) << "no block without suggestions";

    ASSERT_EQ(group.removeButtons().size(), 2);
    group.removeButtons().last()->click();
    EXPECT_EQ(preferences.extraAppIDs(), QStringList{mousepad});
    ASSERT_EQ(group.chips().size(), 1) << "Remove brings the chip back";
    EXPECT_EQ(group.chips().first()->bundleID(), slack);

    // Added as an AI app while the page is open, it is no longer suggested as another app.
    preferences.setCustomAgentIDs({thunderbird, slack});
    nextTurn();
    EXPECT_TRUE(group.chips().isEmpty());
}

TEST_F(AppsGroupsTest, theChooserAddsNewAppsOnlyAndRefusesQuorvelItself)
{
    const QString signal = QStringLiteral("org.signal.Signal");
    desktop.apps().install(signal, QStringLiteral("Signal"));
    OtherAppsGroup group(otherAppServices());

    group.chooseButton()->click();
    chooser.answer(ownID());
    ASSERT_TRUE(group.errorText());
    EXPECT_EQ(group.errorText()->text(), QStringLiteral("That's Quorvel itself."));
    EXPECT_TRUE(preferences.extraAppIDs().isEmpty());

    group.chooseButton()->click();
    chooser.answer(std::nullopt);
    EXPECT_TRUE(group.errorText()) << "a cancelled chooser leaves the message";

    group.chooseButton()->click();
    chooser.answer(chatAgent);
    EXPECT_FALSE(group.errorText()) << "the next usable choice clears it";
    EXPECT_TRUE(preferences.extraAppIDs().isEmpty()) << "an agent is not added as another app";

    for (int time = 0; time < 2; ++time) {
        group.chooseButton()->click();
        chooser.answer(signal);
    }
    EXPECT_EQ(preferences.extraAppIDs(), QStringList{signal}) << "added once";
}

TEST(ApplicationChoices, eachAppOnceByItsNameSortedAndNarrowedByTheFilter)
{
    const QList<InstalledApplication> installed{
        {QStringLiteral("org.xfce.mousepad"), QStringLiteral("Mousepad"), QStringLiteral("/home/u/mousepad.desktop")},
        {QStringLiteral("org.gnome.Maps"), QStringLiteral("maps"), QStringLiteral("/usr/maps.desktop")},
        {QStringLiteral("org.xfce.mousepad"), QStringLiteral("Mousepad (system)"), QStringLiteral("/usr/m.desktop")},
        {QString(), QStringLiteral("No identifier"), QStringLiteral("/usr/none.desktop")},
        {QStringLiteral("org.gnome.Calculator"), QStringLiteral("Calculator"), QStringLiteral("/usr/calc.desktop")},
    };
    const auto names = [&](const QString& filter) {
        QStringList found;
        for (const InstalledApplication& application : applicationChoices(installed, filter))
            found.append(application.name);
        return found;
    };
    EXPECT_EQ(names({}),
              (QStringList{QStringLiteral("Calculator"), QStringLiteral("maps"), QStringLiteral("Mousepad")}));
    EXPECT_EQ(names(QStringLiteral(" MA")), QStringList{QStringLiteral("maps")});
    EXPECT_EQ(names(QStringLiteral("system")), QStringList()) << "a later entry of a listed app stays out";
}

TEST_F(AppsGroupsTest, theDesktopChooserListsAppsByNameAndHandsBackTheOneChosen)
{
    desktop.apps().install(QStringLiteral("org.signal.Signal"), QStringLiteral("Signal"));
    using Answer = std::optional<std::optional<QString>>; // none: not answered yet
    const auto openChooser = [&](Answer& answer) -> ApplicationListDialog* {
        desktopApplicationChooser(desktop.workspace(), {})([&](std::optional<QString> chosen) { answer = chosen; });
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<ApplicationListDialog*>(window); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    };

    Answer chosen;
    ApplicationListDialog* dialog = openChooser(chosen);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isModal()) << "the main window stays usable";
    dialog->filterField()->setText(QStringLiteral("sig"));
    ASSERT_EQ(dialog->list()->count(), 1);
    EXPECT_EQ(dialog->list()->item(0)->text(), QStringLiteral("Signal"));
    dialog->chooseButton()->click();
    EXPECT_EQ(chosen, Answer(std::in_place, QStringLiteral("org.signal.Signal")));

    Answer cancelled;
    dialog = openChooser(cancelled);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->chooseButton()->isEnabled()) << "nothing chosen yet";
    dialog->reject();
    EXPECT_EQ(cancelled, Answer(std::in_place, std::nullopt));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(AppsGroupsTest, chipsWrapWithSixPointsBetweenThem)
{
    for (const QString& id : OtherAppsEditor::suggestedAppIDs())
        desktop.apps().install(id, QStringLiteral("App ") + id.section(u'.', -1));
    OtherAppsGroup group(otherAppServices());
    group.resize(420, 600);
    group.show();
    ASSERT_GT(group.chips().size(), 3);
    const QList<SuggestionChip*>& chips = group.chips();
    QWidget* flow = group.chipFlow();
    int rows = 1;
    for (int index = 1; index < chips.size(); ++index) {
        const QRect before = chips.at(index - 1)->geometry();
        const QRect here = chips.at(index)->geometry();
        if (here.top() == before.top()) {
            EXPECT_EQ(here.left(), before.right() + 1 + 6);
        } else {
            ++rows;
            EXPECT_EQ(here.left(), 0) << "a new row starts at the left";
        }
        EXPECT_LE(here.right(), flow->width()) << "no chip sticks out of a row that has room for it";
    }
    EXPECT_GT(rows, 1);
}

} // namespace
} // namespace quorvel::test
