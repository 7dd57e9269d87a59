#include "hub/general/general_page.h"
#include "hub/general/general_texts.h"
#include "hub/general/login_switch.h"
#include "hub/settings/line_text.h"
#include "hub/settings_tab.h"
#include "panels/controls/styled_button.h"
#include "panels/controls/switch_row.h"
#include "panels/dropdown/dropdown_list.h"

#include "home_fixture.h"

#include "delivery/save_folder.h"

#include <QDir>
#include <QSpinBox>
#include <QTemporaryDir>

namespace quorvel::test {
namespace {

TEST(GeneralTexts, theAfterPasteNoteFollowsTheChoice)
{
    const QList<std::pair<AfterPaste, QString>> cases = {
        {AfterPaste::pasteOnly, QStringLiteral("It waits in the message box. You add your question and press Enter.")},
        {AfterPaste::pasteAndSend,
         QStringLiteral("Quorvel presses Enter, so the message goes straight away. Tap Alt while you select an area to "
                        "only paste that one. A terminal never gets Enter.")},
        {AfterPaste::choose,
         QStringLiteral("It waits in the message box. Tap Alt while you select an area, and that "
                        "one goes straight away.")},
    };
    for (const auto& [choice, note] : cases)
        EXPECT_EQ(afterPasteNote(choice), note) << rawValue(choice).toStdString();
}

TEST(GeneralTexts, theSaveFolderShowsHomeAsTilde)
{
    const QString home = QStringLiteral("/home/ada");
    const QList<std::pair<std::optional<QUrl>, QString>> cases = {
        {std::nullopt, QStringLiteral("Not chosen yet. Quorvel asks the first time you save.")},
        {QUrl::fromLocalFile(QStringLiteral("/home/ada/Captures")), QStringLiteral("~/Captures")},
        {QUrl::fromLocalFile(QStringLiteral("/home/ada")), QStringLiteral("~")},
        {QUrl::fromLocalFile(QStringLiteral("/home/adam/Captures")), QStringLiteral("/home/adam/Captures")},
        {QUrl::fromLocalFile(QStringLiteral("/srv/shared/")), QStringLiteral("/srv/shared")},
    };
    for (const auto& [folder, detail] : cases)
        EXPECT_EQ(saveFolderDetail(folder, home), detail) << (folder ? folder->toLocalFile().toStdString() : "none");
}

TEST(SettingsTabText, onlyAnExactRawValueNamesATab)
{
    EXPECT_EQ(fromRawValue<SettingsTab>(u"general"), SettingsTab::general);
    EXPECT_EQ(fromRawValue<SettingsTab>(u"agents"), SettingsTab::agents);
    for (const QString& text : {QStringLiteral("General"), QStringLiteral(""), QStringLiteral(" general"),
                                QStringLiteral("apps"), QStringLiteral("generals")})
        EXPECT_EQ(fromRawValue<SettingsTab>(text), std::nullopt) << text.toStdString();
    for (const SettingsTab tab : allCases<SettingsTab>())
        EXPECT_EQ(fromRawValue<SettingsTab>(rawValue(tab)), tab);
}

class LoginSwitchTest : public SimDesktopTest {
protected:
    sim::SimLoginItems& login = desktop.login();
};

TEST_F(LoginSwitchTest, startsFromTheRealStateWithoutRegistering)
{
    login.setEnabled(true);
    LoginSwitch toggle(login);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(login.registrations, 0);
    EXPECT_EQ(toggle.error(), std::nullopt);
}

TEST_F(LoginSwitchTest, aFailureShowsItsWordsAndTheRealStateUntilAChangeWorks)
{
    LoginSwitch toggle(login);
    login.setFailure(QStringLiteral("Permission denied"));
    toggle.turn(true);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(toggle.error(), QStringLiteral("Permission denied"));

    login.setFailure(std::nullopt);
    toggle.turn(true);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(toggle.error(), std::nullopt);
    EXPECT_TRUE(login.isEnabled());

    // A failed unregistration leaves it registered, and says so.
    login.setFailure(QStringLiteral("Read-only file system"));
    toggle.turn(false);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(toggle.error(), QStringLiteral("Read-only file system"));
}

// The General page over a simulated desktop, a history with one capture and a save folder
// in a temporary home.
class GeneralPageTest : public HomeFixture {
protected:
    QTemporaryDir home;
    DropdownList dropdowns{desktop.screens(), desktop.scheduler(), desktop.inputMonitor(),
                           [] { return ColorScheme::light; }};
    std::optional<QString> picked; // what the folder dialog answers
    SaveFolder folder{desktop.defaults(), [this](const FolderPickerRequest&, auto done) { done(picked); }};
    QList<QUrl> revealed;
    std::optional<bool> answer; // what the confirmation answers; none: it was never asked
    int asked = 0;

    std::unique_ptr<GeneralPage> makePage()
    {
        GeneralPage::Services services{preferences,
                                       *history,
                                       folder,
                                       desktop.loginItems(),
                                       {dropdowns, desktop.screens()},
                                       ColorScheme::light,
                                       home.path(),
                                       {QStringLiteral("4F2C-11"), {}, QUrl(QStringLiteral("https://example.org")), {}},
                                       [this](const QUrl& url) { revealed.append(url); },
                                       [this](QWidget*) {
                                           ++asked;
                                           return answer.value_or(false);
                                       }};
        return std::make_unique<GeneralPage>(std::move(services), GeneralPage::Groups{});
    }
};

TEST_F(GeneralPageTest, theLoginSwitchShowsAFailureAndGoesBackWithoutChangingAgain)
{
    desktop.login().setFailure(QStringLiteral("No space left on device"));
    auto page = makePage();
    page->loginSwitchRow()->click();
    EXPECT_FALSE(page->loginSwitchRow()->isChecked()) << "the real state";
    EXPECT_EQ(page->loginLabel()->detail(), QStringLiteral("No space left on device"));
    EXPECT_EQ(desktop.login().registrations, 1);
    EXPECT_EQ(desktop.login().unregistrations, 0) << "putting the switch back is no change of the user's";

    desktop.login().setFailure(std::nullopt);
    page->loginSwitchRow()->click();
    EXPECT_TRUE(page->loginSwitchRow()->isChecked());
    EXPECT_EQ(page->loginLabel()->detail(), QString());
}

TEST_F(GeneralPageTest, askingInAnotherAgentIsDisabledWhileAskingEveryTimeAndKeepsItsValue)
{
    preferences.setAskInOtherAgent(false);
    auto page = makePage();
    EXPECT_TRUE(page->askInOtherSwitch()->isEnabled());
    page->askWhereSwitch()->click();
    EXPECT_TRUE(preferences.askWhereToSend());
    EXPECT_FALSE(page->askInOtherSwitch()->isEnabled());
    EXPECT_FALSE(preferences.askInOtherAgent());
    page->askWhereSwitch()->click();
    EXPECT_TRUE(page->askInOtherSwitch()->isEnabled());
}

TEST_F(GeneralPageTest, theAfterPasteNoteChangesWithTheChoice)
{
    auto page = makePage();
    EXPECT_EQ(page->afterPasteGroup()->noteText(), afterPasteNote(AfterPaste::pasteOnly));
    page->resize(900, 700);
    page->show();
    page->afterPasteGroup()->choiceSelector()->openList();
    ASSERT_TRUE(dropdowns.isOpen());
    dropdowns.choose(1);
    EXPECT_EQ(preferences.afterPaste(), AfterPaste::pasteAndSend);
    EXPECT_EQ(page->afterPasteGroup()->noteText(), afterPasteNote(AfterPaste::pasteAndSend));
}

TEST_F(GeneralPageTest, theSaveFolderRowFollowsTheChosenFolder)
{
    auto page = makePage();
    SaveFolderGroup& group = *page->saveFolderGroup();
    EXPECT_EQ(group.detailText(), QStringLiteral("Not chosen yet. Quorvel asks the first time you save."));
    EXPECT_TRUE(group.showButton()->isHidden());
    EXPECT_EQ(group.chooseButton()->text(), QStringLiteral("Choose…"));

    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Captures")));
    picked = home.filePath(QStringLiteral("Captures"));
    group.chooseButton()->click();
    EXPECT_EQ(group.detailText(), QStringLiteral("~/Captures"));
    EXPECT_FALSE(group.showButton()->isHidden());
    EXPECT_EQ(group.chooseButton()->text(), QStringLiteral("Change…"));
    group.showButton()->click();
    EXPECT_EQ(revealed, QList<QUrl>{QUrl::fromLocalFile(*picked)});

    picked.reset(); // cancelled
    group.chooseButton()->click();
    EXPECT_EQ(group.detailText(), QStringLiteral("~/Captures"));
}

TEST_F(GeneralPageTest, deletingAsksFirstAndOnlyConfirmedEmptiesHistoryAndCaptures)
{
    const QString picture = savedPicture(QStringLiteral("Screenshot 10.00"), QSize(40, 30));
    HistoryEntry shot = sent(QStringLiteral("Screenshot"), 0);
    shot.path = picture;
    openHistory({shot});
    auto page = makePage();

    answer = false;
    page->deleteButton()->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(history->entries().size(), 1);
    EXPECT_TRUE(QFile::exists(picture));

    answer = true;
    page->deleteButton()->click();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(history->entries().isEmpty());
    EXPECT_FALSE(QFile::exists(picture));
    EXPECT_TRUE(QDir(HandoffsFolder::url().toLocalFile()).isEmpty());
}

TEST_F(GeneralPageTest, theRecordingLimitStopsAtOneAndSixtyAndNamesItsMinutes)
{
    auto page = makePage();
    EXPECT_EQ(page->recordingLimitLabel()->title(), QStringLiteral("Stop automatically after 10 min"));
    page->recordingLimit()->setValue(75);
    EXPECT_EQ(preferences.maxRecordingMinutes(), 60);
    EXPECT_EQ(page->recordingLimitLabel()->title(), QStringLiteral("Stop automatically after 60 min"));
    page->recordingLimit()->setValue(0);
    EXPECT_EQ(preferences.maxRecordingMinutes(), 1);
}

TEST_F(GeneralPageTest, previewSwitchesWriteTheirOwnKindOnly)
{
    auto page = makePage();
    EXPECT_FALSE(page->previewSwitch(PreviewKind::screenshot)->isChecked());
    EXPECT_TRUE(page->previewSwitch(PreviewKind::video)->isChecked());
    page->previewSwitch(PreviewKind::screenshot)->click();
    EXPECT_TRUE(preferences.previewOn(PreviewKind::screenshot));
    EXPECT_TRUE(preferences.previewOn(PreviewKind::video));
    EXPECT_TRUE(preferences.previewOn(PreviewKind::file));
    EXPECT_FALSE(preferences.previewOn(PreviewKind::dictation));
}

} // namespace
} // namespace quorvel::test
