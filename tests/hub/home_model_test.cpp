#include "home_fixture.h"

#include "hub/home/account_name.h"
#include "hub/home/history_list_view.h"
#include "hub/home/home_view.h"
#include "platform/background_queue.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QThreadPool>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

class HomeModelTest : public HomeFixture { };

QStringList titlesOf(const QList<DaySection>& sections)
{
    QStringList titles;
    for (const DaySection& section : sections)
        titles.append(section.title + QStringLiteral(":") + QString::number(section.entries.size()));
    return titles;
}

TEST_F(HomeModelTest, greetingTakesTheFirstWordOfTheAccountsName)
{
    const struct {
        const char* gecos;
        const char* greeting;
    } cases[] = {
        {"Ada Lovelace,Room 4,,", "Welcome back, Ada"},
        {"  Ada  Lovelace", "Welcome back, Ada"},
        {"   ", "Welcome back"},
        {"", "Welcome back"},
        {",Room 4", "Welcome back"},
    };
    for (const auto& c : cases) {
        HomeModel::Services withName = services();
        withName.fullName = fullNameFromGecos(QString::fromUtf8(c.gecos));
        HomeModel model(withName, actions(), selection);
        EXPECT_EQ(model.greeting(), QString::fromUtf8(c.greeting)) << c.gecos;
    }
}

TEST_F(HomeModelTest, weekCountsTakeScreenshotsTextsAndFilesWithVideosOfTheLastSevenDays)
{
    QList<HistoryEntry> entries;
    // Over nine days: the two oldest are past the week and count nowhere.
    for (const int day : {0, 1, 2, 5, 8, 9})
        entries.append(sent(QStringLiteral("Screenshot"), day));
    entries.append(sent(QStringLiteral("Text"), 6, QTime(16, 0)));
    entries.append(sent(QStringLiteral("Text"), 7, QTime(14, 0))); // 7 days and one hour ago
    entries.append(sent(QStringLiteral("File"), 3));
    entries.append(sent(QStringLiteral("Video"), 4));
    entries.append(sent(QStringLiteral("Files"), 1));
    entries.append(sent(QStringLiteral("Page"), 1));
    openHistory(entries);
    EXPECT_EQ(makeModel()->weekCounts(),
              (QStringList{QStringLiteral("4 screenshots"), QStringLiteral("1 text"), QStringLiteral("2 files")}));

    openHistory({});
    EXPECT_EQ(makeModel()->weekCounts(),
              (QStringList{QStringLiteral("0 screenshots"), QStringLiteral("0 texts"), QStringLiteral("0 files")}));
}

TEST_F(HomeModelTest, searchLooksInTextTargetKindAndPathIgnoringCase)
{
    HistoryEntry text = sent(QStringLiteral("Text"), 0);
    text.text = QStringLiteral("Fix the Parser");
    HistoryEntry toClaude = sent(QStringLiteral("Screenshot"), 0);
    toClaude.target = QStringLiteral("Claude");
    toClaude.path = QStringLiteral("/tmp/handoffs/Screenshot 10.00.png");
    toClaude.detail = QStringLiteral("hidden detail");
    toClaude.outcome = QStringLiteral("Copied");
    HistoryEntry file = sent(QStringLiteral("File"), 1);
    file.path = QStringLiteral("/home/ada/notes.txt");
    const QList<HistoryEntry> all{text, toClaude, file};

    const struct {
        const char* search;
        QList<HistoryEntry> found;
    } cases[] = {
        {"", all},
        {"parser", {text}},
        {"CLAUDE", {toClaude}},
        {"screenshot", {toClaude}},
        {"notes.TXT", {file}},
        {" ", {text, toClaude}}, // a single blank, as typed
        {"hidden", {}}, // the detail is not searched
        {"copied", {}}, // nor the outcome
        {"handoffs/screenshot 10", {toClaude}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchingEntries(all, QString::fromUtf8(c.search)), c.found) << '"' << c.search << '"';
}

TEST_F(HomeModelTest, daySectionsAreTitledTodayYesterdayAndTheLongDate)
{
    openHistory({sent(QStringLiteral("Text"), 0, QTime(14, 0)), sent(QStringLiteral("Text"), 0, QTime(9, 0)),
                 sent(QStringLiteral("Text"), 1), sent(QStringLiteral("Text"), 2, QTime(23, 59)),
                 sent(QStringLiteral("Text"), 2, QTime(0, 1)), sent(QStringLiteral("Text"), 6)});
    auto model = makeModel();
    EXPECT_EQ(titlesOf(model->sections()),
              (QStringList{QStringLiteral("TODAY:2"), QStringLiteral("YESTERDAY:1"), QStringLiteral("MARCH 1, 2026:2"),
                           QStringLiteral("FEBRUARY 25, 2026:1")}));

    // Equal days apart from each other stay apart.
    const QList<HistoryEntry> unordered{sent(QStringLiteral("Text"), 0), sent(QStringLiteral("Text"), 1),
                                        sent(QStringLiteral("Text"), 0)};
    EXPECT_EQ(titlesOf(daySections(unordered, now.date())),
              (QStringList{QStringLiteral("TODAY:1"), QStringLiteral("YESTERDAY:1"), QStringLiteral("TODAY:1")}));
}

TEST_F(HomeModelTest, actionHintTakesTheOwnShortcutThenTheSendListsThenTheLetter)
{
    for (const auto& [action, shortcut] : hotkeys.shortcuts().toStdMap())
        hotkeys.setShortcut(std::nullopt, action);
    auto model = makeModel();
    EXPECT_EQ(model->actionHint(AppAction::record), QStringLiteral("In the Send list: R"));
    EXPECT_EQ(model->headlineText(), QStringLiteral("Send anything to"));

    const Shortcut paletteKeys{18, modifierMask::command | modifierMask::shift};
    const Shortcut screenshotKeys{19, modifierMask::command | modifierMask::shift};
    ASSERT_EQ(hotkeys.setShortcut(paletteKeys, AppAction::palette), std::nullopt);
    ASSERT_EQ(hotkeys.setShortcut(screenshotKeys, AppAction::screenshot), std::nullopt);
    EXPECT_EQ(model->actionHint(AppAction::screenshot), QStringLiteral("Ctrl+Shift+2"));
    EXPECT_EQ(model->actionHint(AppAction::record), QStringLiteral("Ctrl+Shift+1, then R"));
    EXPECT_EQ(model->headlineText(), QStringLiteral("Press Ctrl+Shift+1 to send anything to"));
}

TEST_F(HomeModelTest, headlineNamesThePickedAgentOrTheUsualOne)
{
    auto model = makeModel();
    EXPECT_EQ(model->agentName(), QStringLiteral("your agent"));
    preferences.setAskWhereToSend(true);
    EXPECT_EQ(model->agentName(), QStringLiteral("the agent you pick"));
    EXPECT_TRUE(model->agentIcon().isNull());
}

TEST_F(HomeModelTest, bannerNamesWhatIsMissingScreenRecordingFirst)
{
    auto model = makeModel();
    EXPECT_EQ(model->permissionBanner(), QString());
    desktop.privacy().setStatus(Permissions::Pane::accessibility, Permissions::Status::denied);
    EXPECT_EQ(model->permissionBanner(), QStringLiteral("Quorvel still needs Accessibility."));
    desktop.privacy().setStatus(Permissions::Pane::screen, Permissions::Status::notDetermined);
    EXPECT_EQ(model->permissionBanner(), QStringLiteral("Quorvel still needs Screen Recording and Accessibility."));
}

TEST_F(HomeModelTest, buttonsSwitchThePageOrRunFromHome)
{
    auto model = makeModel();
    model->allow();
    EXPECT_EQ(selection.tab(), SettingsTab::permissions);
    model->changeShortcut();
    EXPECT_EQ(selection.tab(), SettingsTab::shortcuts);
    model->tryIt();
    for (const AppAction tile : HomeModel::tiles())
        model->runTile(tile);
    EXPECT_EQ(ran,
              (QList<AppAction>{AppAction::palette, AppAction::screenshot, AppAction::record, AppAction::selection,
                                AppAction::page, AppAction::clipboard, AppAction::file}));
}

QStringList labelTexts(const QWidget* widget)
{
    QStringList texts;
    for (const QLabel* label : widget->findChildren<QLabel*>())
        if (label->isVisibleTo(widget->window()) && !label->text().isEmpty())
            texts.append(label->text());
    return texts;
}

TEST_F(HomeModelTest, historyBlockShowsTheNoteTheSearchOrTheNoMatchLine)
{
    HomeView empty(makeModel().release(), thumbnails, ColorScheme::light);
    empty.show();
    EXPECT_EQ(empty.historyNote()->text(), QStringLiteral("What you send appears here. It stays on this computer."));
    EXPECT_TRUE(empty.historyNote()->isVisible());
    EXPECT_FALSE(empty.searchField()->isVisible());

    history->add(Payload(Payload::Text{QStringLiteral("hello")}), QStringLiteral("Claude"), QStringLiteral("Pasted"));
    EXPECT_FALSE(empty.historyNote()->isVisible()) << "a new entry shows at once";
    EXPECT_TRUE(empty.searchField()->isVisible());
    EXPECT_TRUE(empty.historyList()->isVisible());

    empty.searchField()->setText(QStringLiteral("nothing like it"));
    EXPECT_TRUE(empty.noMatchNote()->isVisible());
    EXPECT_FALSE(empty.historyList()->isVisible());

    preferences.setKeepHistory(false);
    EXPECT_EQ(empty.historyNote()->text(), QStringLiteral("History is off. You can turn it on in General."));
    EXPECT_TRUE(empty.historyNote()->isVisible());
    EXPECT_FALSE(empty.searchField()->isVisible());
    EXPECT_FALSE(empty.noMatchNote()->isVisible());
    EXPECT_EQ(empty.model().weekCounts().value(1), QStringLiteral("1 text")) << "the chip still counts what is stored";
}

// A history file far larger than the history keeps is searched off the main thread: a
// letter typed returns at once, the list shown stays until the new one is ready, and a
// search overtaken by the next letter never shows.
TEST_F(HomeModelTest, aLargeHistoryIsSearchedOffTheMainThreadAndOnlyTheLatestSearchShows)
{
    QList<HistoryEntry> entries;
    for (int number = 0; number < 3000; ++number) {
        HistoryEntry entry = sent(QStringLiteral("Text"), 0, QTime(15, 0));
        entry.date = now.addSecs(-qint64(number) * 60);
        entry.text = QStringLiteral("Note number %1").arg(number);
        entries.append(entry);
    }
    openHistory(entries);
    const auto settle = [] {
        backgroundPool().waitForDone();
        QCoreApplication::processEvents();
    };
    const auto listed = [](const HomeModel& model) {
        QList<QUuid> ids;
        for (const DaySection& section : model.sections())
            for (const HistoryEntry& entry : section.entries)
                ids.append(entry.id);
        return ids;
    };
    HomeView page(makeModel().release(), thumbnails, ColorScheme::light);
    page.show();
    HomeModel& model = page.model();
    EXPECT_FALSE(page.noMatchNote()->isVisible()) << "no \"nothing matches\" while the first search runs";
    settle();
    ASSERT_EQ(listed(model).size(), 3000);

    QSignalSpy shown(&model, &HomeModel::historyChanged);
    page.searchField()->setText(QStringLiteral("number 299"));
    page.searchField()->setText(QStringLiteral("number 2999"));
    EXPECT_TRUE(model.isSearching());
    EXPECT_EQ(listed(model).size(), 3000) << "the list shown stays until the search is done";
    EXPECT_TRUE(page.historyList()->isVisible());
    EXPECT_FALSE(page.noMatchNote()->isVisible());
    EXPECT_EQ(shown.size(), 0);

    settle();
    EXPECT_FALSE(model.isSearching());
    EXPECT_EQ(listed(model), QList<QUuid>{entries.at(2999).id});
    EXPECT_EQ(shown.size(), 1) << "the overtaken search never shows";
    EXPECT_FALSE(page.historyList()->rowRect(entries.at(2999).id).isEmpty());
}

TEST_F(HomeModelTest, aPermissionChangeShowsWithinOnePollAndKeepsTheSearch)
{
    history->add(Payload(Payload::Text{QStringLiteral("hello")}), std::nullopt, QStringLiteral("Copied"));
    HomeView view(makeModel().release(), thumbnails, ColorScheme::light);
    view.show();
    view.searchField()->setText(QStringLiteral("hel"));
    const QString banner = QStringLiteral("Quorvel still needs Accessibility.");
    EXPECT_FALSE(labelTexts(&view).contains(banner));

    desktop.privacy().setStatus(Permissions::Pane::accessibility, Permissions::Status::denied);
    advance(HomeModel::permissionPoll - 1ms);
    EXPECT_EQ(view.model().tick(), 0);
    advance(1ms);
    EXPECT_EQ(view.model().tick(), 1);
    EXPECT_TRUE(labelTexts(&view).contains(banner));
    EXPECT_EQ(view.searchField()->text(), QStringLiteral("hel"));
    EXPECT_EQ(view.model().search(), QStringLiteral("hel"));

    // Hidden, the page stops asking; shown again, it asks again.
    view.hide();
    desktop.privacy().setStatus(Permissions::Pane::accessibility, Permissions::Status::granted);
    advance(10s);
    EXPECT_EQ(view.model().tick(), 1);
    view.show();
    advance(HomeModel::permissionPoll);
    EXPECT_EQ(view.model().tick(), 2);
    EXPECT_FALSE(labelTexts(&view).contains(banner));
}

} // namespace
} // namespace quorvel::test
