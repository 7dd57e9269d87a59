#include "hub/apps/apps_page.h"
#include "panels/controls/styled_button.h"
#include "panels/controls/switch_row.h"

#include "home_fixture.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

namespace quorvel::test {
namespace {

const QString chatApp = QStringLiteral("com.openai.chat"); // built in
const QString notesApp = QStringLiteral("org.example.Notes"); // the user's own
const QString browserMessage = QStringLiteral("Browsers can't be added. You switch to a browser to look at things, so "
                                              "it would replace your agent as the last app used.");

// The Apps page over a simulated desktop with one built-in agent installed; the test
// answers the application chooser.
class AppsPageTest : public HomeFixture {
protected:
    std::optional<QString> chosen;
    int choosing = 0;

    QTemporaryDir entries;

    void SetUp() override
    {
        HomeFixture::SetUp();
        desktop.apps().install(chatApp, QStringLiteral("ChatGPT"));
        desktop.apps().install(notesApp, QStringLiteral("Notes"));
        // Browsers the identifier tables do not know: only their desktop entries say so.
        for (const QString& id : {QStringLiteral("org.gnome.Epiphany"), QStringLiteral("google-chrome-beta"),
                                  QStringLiteral("microsoft-edge-dev"), QStringLiteral("torbrowser")})
            installEntry(id, "Categories=GNOME;GTK;Network;WebBrowser;\n");
        installEntry(QStringLiteral("org.example.Mail"), "Categories=Network;Email;\n");
        registry.refresh();
    }

    void installEntry(const QString& id, const QByteArray& categories)
    {
        const QString path = entries.filePath(id + QStringLiteral(".desktop"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=" + id.toUtf8() + "\nExec=true\n" + categories);
        file.close();
        desktop.apps().install(id, id, path);
    }

    std::unique_ptr<AppsPage> makePage()
    {
        AppsPage::Services services{registry, targets, preferences,
                                    [this](auto done) {
                                        ++choosing;
                                        done(chosen);
                                    },
                                    ColorScheme::light};
        return std::make_unique<AppsPage>(std::move(services), AppsPage::Groups{});
    }

    QStringList listed(AppsPage& page) const
    {
        QStringList ids;
        for (const AgentTarget& target : page.model().rows())
            ids.append(target.bundleID);
        return ids;
    }
};

TEST_F(AppsPageTest, choosingAnApplicationFollowsTheAdditionRules)
{
    struct Case {
        std::optional<QString> chosen;
        AiApps::Addition outcome;
        bool messageShown;
    };
    const QList<Case> cases = {
        {QStringLiteral("com.apple.Safari"), AiApps::Addition::refusedBrowser, true},
        {QStringLiteral("org.mozilla.firefox"), AiApps::Addition::refusedBrowser, true},
        {QStringLiteral("com.vivaldi.Vivaldi"), AiApps::Addition::refusedBrowser, true},
        {QStringLiteral("org.chromium.Chromium"), AiApps::Addition::refusedBrowser, true},
        {QStringLiteral("org.gnome.Epiphany"), AiApps::Addition::refusedBrowser, true},
        {QStringLiteral("google-chrome-beta"), AiApps::Addition::refusedBrowser, true},
        {QStringLiteral("microsoft-edge-dev"), AiApps::Addition::refusedBrowser, true},
        {QStringLiteral("torbrowser"), AiApps::Addition::refusedBrowser, true},
        {std::nullopt, AiApps::Addition::ignored, true}, // cancelled, or no readable application
        {chatApp, AiApps::Addition::alreadyAnAgent, false},
        {notesApp, AiApps::Addition::added, false},
        {notesApp, AiApps::Addition::alreadyAnAgent, false},
        {QStringLiteral("org.example.Mail"), AiApps::Addition::added, false},
    };
    auto page = makePage();
    for (const Case& example : cases) {
        const std::string name = example.chosen.value_or(QStringLiteral("none")).toStdString();
        EXPECT_EQ(page->model().add(example.chosen), example.outcome) << name;
        EXPECT_EQ(page->errorText(), example.messageShown ? browserMessage : QString()) << name;
    }
    EXPECT_EQ(preferences.customAgentIDs(), (QStringList{notesApp, QStringLiteral("org.example.Mail")}))
        << "added once, in order";
    EXPECT_NE(page->removeButton(notesApp), nullptr);
    EXPECT_EQ(page->removeButton(chatApp), nullptr) << "only the user's own can be removed";
}

TEST_F(AppsPageTest, theAddButtonAddsWhatTheChooserGives)
{
    auto page = makePage();
    chosen = notesApp;
    page->addButton()->click();
    EXPECT_EQ(choosing, 1);
    EXPECT_EQ(listed(*page).last(), notesApp);
    ASSERT_NE(page->agentSwitch(notesApp), nullptr);
    EXPECT_TRUE(page->agentSwitch(notesApp)->isChecked());
}

TEST_F(AppsPageTest, removeTakesEveryOccurrenceAndKeepsTheRestInOrder)
{
    const QString other = QStringLiteral("org.example.Other");
    desktop.apps().install(other, QStringLiteral("Other"));
    preferences.setCustomAgentIDs({notesApp, other, notesApp});
    auto page = makePage();
    ASSERT_NE(page->removeButton(notesApp), nullptr);
    page->removeButton(notesApp)->click();
    EXPECT_EQ(preferences.customAgentIDs(), QStringList{other});
    EXPECT_FALSE(listed(*page).contains(notesApp));
    EXPECT_EQ(page->agentSwitch(notesApp), nullptr);
}

TEST_F(AppsPageTest, agentsNeitherRunningNorInstalledAreNotListedButKeepTheirSettings)
{
    const QString gone = QStringLiteral("org.example.Gone");
    preferences.setCustomAgentIDs({gone});
    registry.setEnabled(gone, false);
    auto page = makePage();
    EXPECT_FALSE(listed(*page).contains(gone));
    EXPECT_EQ(preferences.customAgentIDs(), QStringList{gone});
    EXPECT_TRUE(preferences.disabledAgentIDs().contains(gone));

    // Installed while the page is open: it shows once the registry looks again.
    desktop.apps().install(gone, QStringLiteral("Gone"));
    page->model().lookAgain();
    ASSERT_NE(page->agentSwitch(gone), nullptr);
    EXPECT_FALSE(page->agentSwitch(gone)->isChecked()) << "its switch kept its setting";
}

TEST_F(AppsPageTest, switchingAnAgentOffKeepsItsRow)
{
    auto page = makePage();
    ASSERT_NE(page->agentSwitch(chatApp), nullptr);
    page->agentSwitch(chatApp)->click();
    EXPECT_FALSE(registry.isEnabled(chatApp));
    ASSERT_NE(page->agentSwitch(chatApp), nullptr);
    EXPECT_FALSE(page->agentSwitch(chatApp)->isChecked());
}

TEST_F(AppsPageTest, countingTerminalsRebuildsTheRegistryAtOnce)
{
    desktop.apps().install(QStringLiteral("com.apple.Terminal"), QStringLiteral("Terminal"));
    auto page = makePage();
    EXPECT_FALSE(registry.sendableIDs().contains(QStringLiteral("com.apple.Terminal")));
    page->terminalsSwitch()->click();
    EXPECT_TRUE(preferences.includeTerminals());
    EXPECT_TRUE(registry.sendableIDs().contains(QStringLiteral("com.apple.Terminal")));
}

} // namespace
} // namespace quorvel::test
