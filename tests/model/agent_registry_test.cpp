#include "model/agents/agent_registry.h"
#include "model/settings/preferences.h"
#include "platform/application_identity.h"
#include "support/sim_desktop_test.h"

#include <QDir>
#include <QSignalSpy>

namespace quorvel::test {
namespace {

const QString chatGPT = QStringLiteral("com.openai.chat");
const QString claude = QStringLiteral("com.anthropic.claudefordesktop");
const QString codex = QStringLiteral("com.openai.codex");
const QString terminalID = QStringLiteral("com.apple.Terminal");
const QString notes = QStringLiteral("com.apple.Notes");
const QString safari = QStringLiteral("com.apple.Safari");
const QString lmStudio = QStringLiteral("ai.lmstudio");

QStringList builtIns()
{
    return AgentRegistry::builtInAgentIDs();
}

QSet<QString> setOf(const QStringList& ids)
{
    return QSet<QString>(ids.begin(), ids.end());
}

QStringList idsOf(const QList<AgentTarget>& targets)
{
    QStringList ids;
    for (const AgentTarget& target : targets)
        ids.append(target.id());
    return ids;
}

QString homeApplications(const QString& bundle)
{
    return QDir::homePath() + QStringLiteral("/Applications/") + bundle;
}

class AgentRegistryTest : public SimDesktopTest {
protected:
    sim::SimWorkspace& apps() { return desktop.apps(); }
    Defaults& store() { return desktop.defaults(); }

    std::unique_ptr<Preferences> preferences = std::make_unique<Preferences>(store(), desktop.appearance());
    AgentTargets targets{desktop.workspace()};
    std::unique_ptr<AgentRegistry> registry = makeRegistry();

    std::unique_ptr<AgentRegistry> makeRegistry()
    {
        return std::make_unique<AgentRegistry>(desktop.workspace(), store(), *preferences, targets);
    }

    // As after a restart: the settings and the registry are made again over the same store.
    void relaunch()
    {
        registry.reset();
        preferences = std::make_unique<Preferences>(store(), desktop.appearance());
        registry = makeRegistry();
        registry->start();
    }

    void activate(const QString& bundleID)
    {
        apps().bringToFront(bundleID);
        settle();
    }
};

TEST_F(AgentRegistryTest, theSetsFollowTheSettings)
{
    apps().install(lmStudio, QStringLiteral("LM Studio"));
    registry->start();
    ASSERT_EQ(registry->moreAgents(), QStringList{lmStudio});
    EXPECT_EQ(registry->trackedIDs(), setOf(builtIns())) << "built-in agents count, installed or not";
    EXPECT_EQ(registry->sendableIDs(), setOf(builtIns()));

    registry->setEnabled(chatGPT, false);
    EXPECT_EQ(preferences->disabledAgentIDs(), QStringList{chatGPT});
    EXPECT_FALSE(registry->trackedIDs().contains(chatGPT));
    EXPECT_FALSE(registry->sendableIDs().contains(chatGPT));
    preferences->setExtraAppIDs({chatGPT, notes});
    EXPECT_FALSE(registry->trackedIDs().contains(chatGPT));
    EXPECT_TRUE(registry->sendableIDs().contains(chatGPT)) << "still a destination as one of the user's applications";
    EXPECT_TRUE(registry->sendableIDs().contains(notes));

    // A found agent is off until switched on; the disabled list does not touch it.
    EXPECT_FALSE(registry->trackedIDs().contains(lmStudio));
    registry->setEnabled(lmStudio, true);
    EXPECT_EQ(preferences->enabledAgentIDs(), QStringList{lmStudio});
    EXPECT_TRUE(registry->trackedIDs().contains(lmStudio));
    preferences->setDisabledAgentIDs({chatGPT, lmStudio});
    EXPECT_TRUE(registry->trackedIDs().contains(lmStudio));

    // Terminals come with their own switch, whatever the disabled list says.
    preferences->setDisabledAgentIDs({terminalID});
    EXPECT_FALSE(registry->trackedIDs().contains(terminalID));
    preferences->setIncludeTerminals(true);
    EXPECT_TRUE(registry->trackedIDs().contains(terminalID));
    EXPECT_TRUE(setOf(AgentTarget::terminalIDs()).subtract(registry->trackedIDs()).isEmpty());

    preferences->setCustomAgentIDs({QStringLiteral("com.example.helper")});
    EXPECT_TRUE(registry->trackedIDs().contains(QStringLiteral("com.example.helper")));
}

TEST_F(AgentRegistryTest, beforeStartNothingIsTracked)
{
    EXPECT_TRUE(registry->trackedIDs().isEmpty());
    EXPECT_EQ(registry->usualTarget(), std::nullopt);
}

TEST_F(AgentRegistryTest, discoveryReadsOnlyTheTopOfBothApplicationsFolders)
{
    apps().install(QStringLiteral("ai.ollama.beta"), QStringLiteral("Ollama"),
                   QStringLiteral("/Applications/Ollama Beta.app"));
    apps().install(QStringLiteral("dev.zed.beta"), QStringLiteral("Zed Preview"),
                   QStringLiteral("/Applications/Zed Beta.app"));
    apps().install(lmStudio, QStringLiteral("LM Studio"), homeApplications(QStringLiteral("LM Studio.app")));
    apps().install(QStringLiteral("ai.goose.nested"), QStringLiteral("Goose"),
                   QStringLiteral("/Applications/AI/Goose.app"));
    apps().install(QStringLiteral("ai.kimi.desktop"), QStringLiteral("Kimi"),
                   QStringLiteral("/usr/share/applications/kimi.desktop"));
    apps().install(QStringLiteral("ai.jan.lower"), QStringLiteral("Jan"), QStringLiteral("/Applications/Jan.APP"));
    apps().install(codex, QStringLiteral("Codex"), QStringLiteral("/Applications/Grok.app"));
    apps().install(QStringLiteral("ai.grok"), QStringLiteral("Grok"), homeApplications(QStringLiteral("Grok.app")));
    apps().install(QString(), QStringLiteral("Poe"), QStringLiteral("/Applications/Poe.app"));

    // Found by a known display name, by a known file name, in the home folder's
    // Applications after the system's; never in a subfolder, never another kind of entry.
    EXPECT_EQ(registry->discoverAgents(),
              (QStringList{QStringLiteral("ai.ollama.beta"), lmStudio, QStringLiteral("ai.grok")}));
}

TEST_F(AgentRegistryTest, anAgentInstalledWhileRunningIsFoundAtItsFirstLaunch)
{
    registry->start();
    apps().install(lmStudio, QStringLiteral("LM Studio"));
    apps().launch(QStringLiteral("com.apple.Notes"), QStringLiteral("Notes"));
    settle();
    EXPECT_TRUE(registry->moreAgents().isEmpty()) << "only a launch under a known name searches again";

    apps().launch(lmStudio);
    settle();
    EXPECT_EQ(registry->moreAgents(), QStringList{lmStudio});
    EXPECT_TRUE(registry->agentIDs().contains(lmStudio));
}

TEST_F(AgentRegistryTest, theSwitchableAgentsInOrder)
{
    apps().install(lmStudio, QStringLiteral("LM Studio"));
    const QString own = QStringLiteral("com.example.own");
    preferences->setCustomAgentIDs({chatGPT, own, lmStudio, own});
    registry->start();
    EXPECT_EQ(registry->agentIDs(), (builtIns() + QStringList{lmStudio, own, own}));
}

TEST_F(AgentRegistryTest, switchingAnAgentChangesTheListThatGovernsIt)
{
    apps().install(lmStudio, QStringLiteral("LM Studio"));
    registry->start();
    const struct {
        QString agent;
        bool on;
        QStringList enabledBefore, disabledBefore;
        QStringList enabledAfter, disabledAfter;
    } cases[] = {
        {lmStudio, true, {}, {}, {lmStudio}, {}},
        {lmStudio, true, {lmStudio}, {}, {lmStudio}, {}},
        {lmStudio, false, {lmStudio, notes, lmStudio}, {lmStudio}, {notes}, {lmStudio}},
        {chatGPT, false, {}, {}, {}, {chatGPT}},
        {chatGPT, false, {}, {chatGPT}, {}, {chatGPT}},
        {chatGPT, true, {chatGPT}, {chatGPT, claude, chatGPT}, {chatGPT}, {claude}},
    };
    for (const auto& example : cases) {
        preferences->setEnabledAgentIDs(example.enabledBefore);
        preferences->setDisabledAgentIDs(example.disabledBefore);
        registry->setEnabled(example.agent, example.on);
        EXPECT_EQ(preferences->enabledAgentIDs(), example.enabledAfter) << example.agent.toStdString() << example.on;
        EXPECT_EQ(preferences->disabledAgentIDs(), example.disabledAfter) << example.agent.toStdString() << example.on;
        EXPECT_EQ(registry->isEnabled(example.agent), example.on);
        EXPECT_EQ(registry->trackedIDs().contains(example.agent), example.on);
    }
}

TEST_F(AgentRegistryTest, followsTheFrontApplicationAndRemembersAcrossARestart)
{
    apps().launch(chatGPT, QStringLiteral("ChatGPT"));
    apps().launch(claude, QStringLiteral("Claude"));
    apps().launch(notes, QStringLiteral("Notes"));
    preferences->setExtraAppIDs({notes});
    registry->start();
    QSignalSpy prepared(registry.get(), &AgentRegistry::agentActivated);

    activate(chatGPT);
    EXPECT_EQ(store().text(QStringLiteral("lastAgentID")), chatGPT);
    EXPECT_EQ(store().text(QStringLiteral("lastAppID")), chatGPT);
    EXPECT_FALSE(store().contains(QStringLiteral("previousAgentID")));
    ASSERT_EQ(prepared.count(), 1);
    EXPECT_EQ(prepared.first().first().value<RunningApplication>().bundleIdentifier, chatGPT);

    activate(claude);
    activate(notes);
    EXPECT_EQ(store().text(QStringLiteral("lastAgentID")), claude);
    EXPECT_EQ(store().text(QStringLiteral("previousAgentID")), chatGPT);
    EXPECT_EQ(store().text(QStringLiteral("lastAppID")), notes);
    activate(claude);
    EXPECT_EQ(store().text(QStringLiteral("previousAgentID")), chatGPT) << "the same agent again moves nothing";

    activate(notes);
    apps().launch(safari, QStringLiteral("Safari"));
    activate(safari);
    EXPECT_EQ(store().text(QStringLiteral("lastAppID")), notes) << "no destination: only the last other application";
    EXPECT_EQ(registry->lastOtherApp()->bundleIdentifier, safari);
    activate(ownBundleIdentifier);
    EXPECT_EQ(registry->lastOtherApp()->bundleIdentifier, safari);
    EXPECT_EQ(prepared.count(), 3);

    relaunch();
    EXPECT_EQ(registry->usualTarget()->bundleID, claude);
    EXPECT_FALSE(registry->lastOtherApp()) << "Quorvel is in front at the restart";
    preferences->setUsualPlace(UsualPlace::lastApp);
    EXPECT_EQ(registry->usualTarget()->bundleID, notes);
}

TEST_F(AgentRegistryTest, theUsualTarget)
{
    apps().install(chatGPT, QStringLiteral("ChatGPT"));
    apps().install(claude, QStringLiteral("Claude"));
    apps().install(notes, QStringLiteral("Notes"));
    registry->start();
    const struct {
        const char* what;
        OptionalText pinned;
        UsualPlace place;
        QStringList extraApps;
        OptionalText lastAgent, lastApp;
        OptionalText expected;
    } cases[] = {
        {"nothing remembered", {}, UsualPlace::lastAI, {}, {}, {}, {}},
        {"the last agent", {}, UsualPlace::lastAI, {notes}, claude, notes, claude},
        {"the pinned target first", chatGPT, UsualPlace::lastApp, {notes}, claude, notes, chatGPT},
        {"a pinned target that is not installed",
         QStringLiteral("com.gone"),
         UsualPlace::lastAI,
         {},
         claude,
         {},
         claude},
        {"the last application", {}, UsualPlace::lastApp, {notes}, claude, notes, notes},
        {"a last application that is no destination now", {}, UsualPlace::lastApp, {}, claude, notes, claude},
        {"a last agent that is switched off", {}, UsualPlace::lastAI, {}, QStringLiteral("com.example.off"), {}, {}},
        {"a last agent that is not installed", {}, UsualPlace::lastApp, {}, codex, {}, {}},
    };
    for (const auto& example : cases) {
        preferences->setPinnedTargetID(example.pinned);
        preferences->setUsualPlace(example.place);
        preferences->setExtraAppIDs(example.extraApps);
        store().set(QStringLiteral("lastAgentID"), example.lastAgent ? QVariant(*example.lastAgent) : QVariant());
        store().set(QStringLiteral("lastAppID"), example.lastApp ? QVariant(*example.lastApp) : QVariant());
        const auto usual = registry->usualTarget();
        EXPECT_EQ(usual ? OptionalText(usual->bundleID) : std::nullopt, example.expected) << example.what;
    }
}

TEST_F(AgentRegistryTest, aChatTabSentToStandsForTheLastAgentUntilAnAgentComesToTheFront)
{
    const QString firefox = QStringLiteral("org.mozilla.firefox");
    apps().launch(claude, QStringLiteral("Claude"));
    const RunningApplication browser = apps().launch(firefox, QStringLiteral("Firefox ESR"));
    apps().launch(notes, QStringLiteral("Notes"));
    preferences->setExtraAppIDs({notes});
    registry->start();
    activate(claude);
    const AgentTarget tab{firefox, QStringLiteral("Claude in Firefox ESR"), false,
                          WebTab{1, 2, QStringLiteral("Chat"), QStringLiteral("https://claude.ai/new")}, std::nullopt};
    const auto usualID = [&] {
        const auto usual = registry->usualTarget();
        return usual ? usual->id() : QString();
    };

    registry->noteChatTab(tab);
    activate(firefox);
    EXPECT_EQ(registry->usualTarget(), std::optional(tab)) << "the browser coming to the front changes nothing";
    relaunch();
    EXPECT_EQ(registry->usualTarget(), std::optional(tab)) << "remembered across a restart";

    preferences->setPinnedTargetID(notes);
    EXPECT_EQ(usualID(), notes) << "a pinned destination still comes first";
    preferences->setPinnedTargetID(std::nullopt);

    activate(notes);
    EXPECT_EQ(usualID(), tab.id()) << "an application that is no agent does not replace it";
    preferences->setUsualPlace(UsualPlace::lastApp);
    activate(firefox);
    activate(notes);
    EXPECT_EQ(usualID(), notes) << "with the last app as the usual place, any destination does";

    preferences->setUsualPlace(UsualPlace::lastAI);
    registry->noteChatTab(tab);
    activate(claude);
    EXPECT_EQ(usualID(), claude) << "an agent coming to the front replaces it";

    registry->noteChatTab(tab);
    apps().terminate(browser.processIdentifier);
    EXPECT_EQ(usualID(), claude) << "a tab whose browser quit is passed over";
    apps().launch(firefox, QStringLiteral("Firefox ESR"));
    EXPECT_EQ(usualID(), claude) << "the browser started again numbers its tabs anew: the old place is no chat";
}

TEST_F(AgentRegistryTest, routesSendFromOneApplicationToAnother)
{
    const auto mail = apps().launch(QStringLiteral("com.apple.mail"), QStringLiteral("Mail"));
    apps().install(chatGPT, QStringLiteral("ChatGPT"));
    apps().install(claude, QStringLiteral("Claude"));
    registry->start();
    store().set(QStringLiteral("lastAgentID"), chatGPT);
    const QString mailID = mail.bundleIdentifier;
    preferences->setRoutes({{mailID, mailID}, {mailID, claude}, {mailID, chatGPT}});

    EXPECT_EQ(AgentRegistry::routeDestination(mailID, preferences->routes()), claude);
    EXPECT_EQ(registry->targetForFrontApp(mail)->bundleID, claude);
    EXPECT_EQ(registry->targetForFrontApp(std::nullopt)->bundleID, chatGPT);
    RunningApplication anonymous = mail;
    anonymous.bundleIdentifier.clear();
    EXPECT_EQ(registry->targetForFrontApp(anonymous)->bundleID, chatGPT);

    preferences->setRoutes({{mailID, QStringLiteral("com.not.installed")}, {mailID, claude}});
    EXPECT_EQ(registry->targetForFrontApp(mail)->bundleID, chatGPT)
        << "the first route decides, even when it leads nowhere";
}

TEST_F(AgentRegistryTest, sendableTargetsPutAgentsThenRunningOnesFirst)
{
    apps().install(chatGPT, QStringLiteral("ChatGPT"));
    apps().launch(claude, QStringLiteral("claude"));
    apps().install(codex, QStringLiteral("Codex"));
    apps().launch(notes, QStringLiteral("Notes"));
    apps().install(QStringLiteral("com.apple.TextEdit"), QStringLiteral("TextEdit"));
    preferences->setExtraAppIDs({QStringLiteral("com.apple.TextEdit"), notes, QStringLiteral("com.not.installed")});
    registry->start();

    EXPECT_EQ(idsOf(registry->sendableTargets()),
              (QStringList{claude, chatGPT, codex, notes, QStringLiteral("com.apple.TextEdit")}));
}

TEST_F(AgentRegistryTest, otherOpenApplicationsOncePerApplicationByName)
{
    apps().launch(safari, QStringLiteral("safari"));
    apps().launch(QStringLiteral("com.apple.mail"), QStringLiteral("Mail"));
    apps().launch(safari, QStringLiteral("safari"));
    apps().launch(QStringLiteral("com.apple.finder"), QStringLiteral("Finder"));
    apps().launch(QStringLiteral("com.apple.systempreferences"), QStringLiteral("System Settings"));
    apps().launch(QStringLiteral("com.example.agent"), QStringLiteral("Helper"), ActivationPolicy::accessory);
    apps().launch(notes, QStringLiteral("Notes"));
    apps().launch(chatGPT, QStringLiteral("ChatGPT"));
    apps().launch(terminalID, QString());
    RunningApplication anonymous;
    anonymous.localizedName = QStringLiteral("Anonymous");
    apps().launch(anonymous);
    preferences->setExtraAppIDs({notes});
    registry->start();

    const auto others = registry->otherOpenApps();
    EXPECT_EQ(idsOf(others), (QStringList{terminalID, QStringLiteral("com.apple.mail"), safari}));
    EXPECT_TRUE(others.first().isTerminal);
}

TEST_F(AgentRegistryTest, iconsByApplicationName)
{
    apps().install(claude, QStringLiteral("Claude"));
    apps().install(notes, QStringLiteral("Notes"));
    apps().install(terminalID, QStringLiteral("Terminal"));
    preferences->setExtraAppIDs({notes});
    registry->start();

    for (const QString& name : {QStringLiteral("Claude"), QStringLiteral("Notes"), QStringLiteral("Terminal")})
        EXPECT_TRUE(registry->iconForAppName(name)) << name.toStdString();
    EXPECT_FALSE(registry->iconForAppName(QStringLiteral("claude")));
    EXPECT_FALSE(registry->iconForAppName(QStringLiteral("Nobody")));

    const auto readsBefore = apps().iconReads().size();
    apps().uninstall(claude);
    EXPECT_TRUE(registry->iconForAppName(QStringLiteral("Claude"))) << "kept for the life of the process";
    EXPECT_EQ(apps().iconReads().size(), readsBefore);
}

TEST_F(AgentRegistryTest, anOutsideApplicationIsSuggestedAtItsSecondAndFifthSend)
{
    const QString mail = QStringLiteral("com.apple.mail");
    QList<bool> answers;
    for (int send = 0; send < 7; ++send)
        answers.append(registry->noteOutsideSend(mail));
    EXPECT_EQ(answers, (QList<bool>{false, true, false, false, true, false, false}));
    EXPECT_FALSE(registry->noteOutsideSend(notes));
    EXPECT_TRUE(registry->noteOutsideSend(notes)) << "each application counts on its own";

    store().set(QStringLiteral("outsideSends"), QVariantMap{{mail, 1}, {notes, QStringLiteral("many")}});
    EXPECT_FALSE(registry->noteOutsideSend(mail));
    EXPECT_EQ(store().dictionary(QStringLiteral("outsideSends")), (QVariantMap{{mail, qint64(1)}}))
        << "a count of another type starts the counts afresh";

    registry->declineSuggestion(mail);
    registry->declineSuggestion(mail);
    EXPECT_EQ(store().list(QStringLiteral("declinedSuggestions")), QVariantList{mail});
    EXPECT_FALSE(registry->noteOutsideSend(mail)) << "declined at the second send";
    EXPECT_EQ(store().dictionary(QStringLiteral("outsideSends")), (QVariantMap{{mail, qint64(2)}}));
}

} // namespace
} // namespace quorvel::test
