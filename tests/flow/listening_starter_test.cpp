#include "flow/listening_starter.h"
#include "flow_fixture.h"
#include "input/mic_level.h"
#include "input/modern_speech_session.h"
#include "review/listening/listening_model.h"
#include "review/listening/listening_view.h"

#include <QAbstractButton>

namespace quorvel::test {
namespace {

using Pane = Permissions::Pane;
using Status = Permissions::Status;

// A listener whose start fails, as one whose engine will not open does.
class RefusingListener final : public SpeechListening {
public:
    std::optional<SpeechProblem> start(const QString&, UpdateHandler, EndHandler) override
    {
        return SpeechProblem::failed(QStringLiteral("The recogniser is busy."));
    }
    void stop() override { }
    void cancel() override { }
};

// The listening starter over the simulated speech engine and microphone, with the
// language check run inline and every routed capture collected.
class ListeningFlowTest : public FlowTest {
protected:
    ListeningFlowTest()
    {
        Starters connected = flow.connectedStarters();
        listening.connectTo(connected);
        flow.setStarters(std::move(connected));
        flow.practiceHandler = [this](const Payload& payload) { delivered.append(payload); };
        desktop.privacy().setStatus(Pane::microphone, Status::granted);
        desktop.speech().setLocales({QStringLiteral("en-US")}, {QStringLiteral("en-US")});
    }

    ListeningServices servicesFor()
    {
        ListeningServices made{flow, desktop, preferences, level, {}, {}, {}, {}, {}, {}, {}};
        made.stopRecording = [this](bool discard) {
            started.append(discard ? QStringLiteral("stopRecording(discard)") : QStringLiteral("stopRecording(keep)"));
        };
        made.openVoiceSettings = [this] { started.append(QStringLiteral("openVoiceSettings")); };
        made.defaultLocale = [this] { return defaultLocale; };
        made.firstLocalization = [this] { return appLanguage; };
        made.runCheck = [](ListeningServices::AvailabilityCheck check, ListeningServices::AvailabilityDone done) {
            done(check());
        };
        made.makeListener = [this](AppAction kind) -> std::unique_ptr<SpeechListening> {
            if (refuseStart)
                return std::make_unique<RefusingListener>();
            return std::make_unique<ModernSpeechSession>(
                SpeechServices{desktop.microphone(), desktop.speech(), desktop.time(), level},
                kind == AppAction::voiceCommand ? voiceCommandPhrases() : QStringList());
        };
        made.downloadModel = [this](const QString& locale, auto done) {
            downloads.append(locale);
            pendingDownload = std::move(done);
        };
        return made;
    }

    void run(AppAction action)
    {
        RunRequest request;
        request.action = action;
        request.source = QStringLiteral("shortcut");
        flow.run(request);
    }

    // The checks have run and the engine's model has loaded: the microphone is open.
    void modelLoads()
    {
        settle();
        ASSERT_TRUE(desktop.speech().isPreparing()) << "the listener waits for its model";
        desktop.speech().finishPreparing();
        settle();
    }

    QString resultTitle() { return resultView() ? resultView()->fields().title : QString(); }
    QString resultMessage() { return resultView() ? resultView()->fields().message.value_or(QString()) : QString(); }
    QStringList resultButtons()
    {
        QStringList titles;
        if (resultView())
            for (const ResultAction& action : resultView()->fields().actions)
                titles.append(action.title);
        return titles;
    }
    void pressResultButton(const QString& title)
    {
        ASSERT_TRUE(resultView());
        for (const ResultAction& action : resultView()->fields().actions)
            if (action.title == title)
                return action.run();
        FAIL() << "no button " << title.toStdString();
    }
    QStringList deliveredTexts() const
    {
        QStringList texts;
        for (const Payload& payload : delivered)
            if (const auto* text = std::get_if<Payload::Text>(&payload.value()))
                texts.append(text->text);
        return texts;
    }

    MicLevel level;
    QString defaultLocale = QStringLiteral("en-US");
    std::optional<QString> appLanguage;
    bool refuseStart = false;
    QStringList downloads;
    std::function<void(const std::optional<QString>&)> pendingDownload;
    QList<Payload> delivered;
    ListeningStarter listening{servicesFor()};
};

// Which language each kind of listening asks the engine for.
TEST_F(ListeningFlowTest, listensInTheChosenLanguageAndCommandsInEnglishOrPolish)
{
    struct Case {
        const char* name;
        std::optional<QString> stored;
        QString defaultLocale;
        std::optional<QString> appLanguage;
        AppAction kind;
        QString expected;
    };
    const QStringList installed{QStringLiteral("de-DE"), QStringLiteral("en-US"), QStringLiteral("pl-PL")};
    const Case cases[] = {
        {"German preferred: dictation in German", std::nullopt, QStringLiteral("de-DE"), std::nullopt,
         AppAction::dictate, QStringLiteral("de-DE")},
        {"German preferred: commands in English", std::nullopt, QStringLiteral("de-DE"), std::nullopt,
         AppAction::voiceCommand, QStringLiteral("en-US")},
        {"German preferred, Polish interface: commands in Polish", std::nullopt, QStringLiteral("de-DE"),
         QStringLiteral("pl"), AppAction::voiceCommand, QStringLiteral("pl-PL")},
        {"Polish chosen: dictation in Polish", QStringLiteral("pl-PL"), QStringLiteral("de-DE"), std::nullopt,
         AppAction::dictate, QStringLiteral("pl-PL")},
        {"Polish chosen: commands in Polish", QStringLiteral("pl-PL"), QStringLiteral("de-DE"), std::nullopt,
         AppAction::voiceCommand, QStringLiteral("pl-PL")},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        desktop.speech().setLocales(installed, installed);
        preferences.setSpeechLocaleID(testCase.stored);
        defaultLocale = testCase.defaultLocale;
        appLanguage = testCase.appLanguage;
        run(testCase.kind);
        settle();
        EXPECT_EQ(desktop.speech().preparedLocale(), testCase.expected);
        listening.cancelListening();
        EXPECT_FALSE(flow.listeningKind());
    }
}

TEST_F(ListeningFlowTest, anUnavailableLanguageNamesAtMostThreeReadyOnes)
{
    struct Case {
        const char* name;
        QStringList installed;
        QString message;
    };
    const Case cases[] = {
        {"five ready",
         {QStringLiteral("de-DE"), QStringLiteral("en-US"), QStringLiteral("es-ES"), QStringLiteral("it-IT"),
          QStringLiteral("pl-PL")},
         QStringLiteral("Quorvel only listens on this computer and sends no audio to a server. Ready now: English "
                        "(United States), German (Germany), Italian (Italy).")},
        {"none ready", {}, QStringLiteral("Quorvel only listens on this computer and sends no audio to a server.")},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        desktop.speech().setLocales(testCase.installed, testCase.installed);
        preferences.setSpeechLocaleID(QStringLiteral("fr-FR"));
        run(AppAction::dictate);
        settle();
        EXPECT_FALSE(flow.listeningKind()) << "listening ends before the panel shows";
        EXPECT_FALSE(desktop.speech().isPreparing());
        EXPECT_EQ(resultTitle(), QStringLiteral("French (France) isn't available on this computer"));
        EXPECT_EQ(resultMessage(), testCase.message);
        EXPECT_TRUE(resultView()->fields().isProblem);
        EXPECT_FALSE(resultView()->fields().lifetime);
        EXPECT_EQ(resultButtons(), QStringList{QStringLiteral("Voice settings")});
    }
    pressResultButton(QStringLiteral("Voice settings"));
    EXPECT_FALSE(flow.panels().result.isShown());
    EXPECT_TRUE(started.contains(QStringLiteral("openVoiceSettings")));
}

TEST_F(ListeningFlowTest, aMissingModelIsOfferedAndItsDownloadReportsReadyOrFailed)
{
    desktop.speech().setLocales({QStringLiteral("de-DE"), QStringLiteral("en-US")}, {QStringLiteral("en-US")});
    preferences.setSpeechLocaleID(QStringLiteral("de-DE"));
    for (const std::optional<QString>& error :
         {std::optional<QString>(), std::optional(QStringLiteral("No space left."))}) {
        run(AppAction::dictate);
        settle();
        EXPECT_FALSE(flow.listeningKind());
        EXPECT_EQ(resultTitle(), QStringLiteral("German (Germany) needs a download"));
        EXPECT_TRUE(resultView()->fields().isProblem);
        pressResultButton(QStringLiteral("Download"));
        EXPECT_EQ(resultTitle(), QStringLiteral("Downloading German (Germany)…"));
        EXPECT_EQ(resultMessage(), QStringLiteral("You can keep working."));
        ASSERT_TRUE(pendingDownload);
        pendingDownload(error);
        if (error) {
            EXPECT_EQ(resultTitle(), QStringLiteral("The download failed"));
            EXPECT_EQ(resultMessage(), *error);
            EXPECT_TRUE(resultView()->fields().isProblem);
        } else {
            EXPECT_EQ(resultTitle(), QStringLiteral("German (Germany) is ready"));
            EXPECT_EQ(resultMessage(), QStringLiteral("Start dictating again."));
            EXPECT_FALSE(flow.listeningKind()) << "a ready model does not start listening by itself";
        }
    }
    EXPECT_EQ(downloads, (QStringList{QStringLiteral("de-DE"), QStringLiteral("de-DE")}));
}

TEST_F(ListeningFlowTest, aRefusedOrMissingMicrophoneSaysWhyAndLeadsToItsSettings)
{
    struct Case {
        const char* name;
        Status microphone;
        bool present;
        QString message;
        QStringList buttons;
    };
    const Case cases[] = {
        {"refused",
         Status::denied,
         true,
         QStringLiteral("Microphone access is not allowed for Quorvel."),
         {QStringLiteral("Open Settings")}},
        {"none there", Status::granted, false, QStringLiteral("No microphone is available."), {}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        desktop.privacy().setStatus(Pane::microphone, testCase.microphone);
        desktop.microphone().setPresent(testCase.present);
        run(AppAction::dictate);
        settle();
        EXPECT_FALSE(flow.listeningKind());
        EXPECT_FALSE(listening.sessionPanel());
        EXPECT_EQ(resultTitle(), QStringLiteral("Can't listen yet"));
        EXPECT_EQ(resultMessage(), testCase.message);
        EXPECT_TRUE(resultView()->fields().isProblem);
        EXPECT_EQ(resultButtons(), testCase.buttons);
        EXPECT_EQ(desktop.microphone().timesOpened(), 0);
    }
    desktop.privacy().setStatus(Pane::microphone, Status::denied);
    desktop.microphone().setPresent(true);
    run(AppAction::dictate);
    settle();
    pressResultButton(QStringLiteral("Open Settings"));
    EXPECT_EQ(desktop.privacy().openedPanes(), QList<Pane>{Pane::microphone});
}

TEST_F(ListeningFlowTest, heldWordsArePastedWhenTheKeyIsLetGo)
{
    listening.startHoldDictation();
    EXPECT_EQ(flow.listeningKind(), AppAction::dictate);
    EXPECT_TRUE(listening.dictatingFromHold());
    modelLoads();
    ASSERT_TRUE(listening.sessionModel());
    EXPECT_EQ(listening.sessionModel()->hint(),
              QStringLiteral("Speak while you hold the key. Let go to finish. The message stays unsent."));
    desktop.speech().hear(QStringLiteral("hello there"), false);
    EXPECT_EQ(listening.sessionModel()->heard(), QStringLiteral("hello there"));

    listening.releaseHeldKey();
    EXPECT_FALSE(listening.dictatingFromHold());
    desktop.speech().hear(QStringLiteral("hello there "), true);
    desktop.speech().endResults();
    settle();
    EXPECT_FALSE(flow.listeningKind());
    EXPECT_FALSE(listening.sessionPanel());
    EXPECT_EQ(deliveredTexts(), QStringList{QStringLiteral("hello there")}) << "trimmed";
    const auto note = notes().last();
    EXPECT_EQ(note.first, QStringLiteral("action_run"));
    EXPECT_EQ(note.second.value(QStringLiteral("source")), QStringLiteral("hold"));
    EXPECT_EQ(note.second.value(QStringLiteral("target")), QStringLiteral("usual"));
}

// What each gesture of the dictation key does at each moment of a dictation.
TEST_F(ListeningFlowTest, theKeyStartsAndEndsDictationAsHeldOrTapped)
{
    // A tapped dictation is not ended by letting go of the key; a second tap ends it.
    listening.startTapDictation();
    modelLoads();
    listening.releaseHeldKey();
    EXPECT_TRUE(listening.isListening()) << "a tap is not a hold";
    listening.startHoldDictation();
    EXPECT_TRUE(listening.isListening()) << "a hold while listening does nothing";
    listening.startTapDictation();
    desktop.speech().endResults();
    settle();
    EXPECT_FALSE(flow.listeningKind());

    // Tapped twice before the listener exists: it stops as soon as it has started, the
    // microphone is never opened, and the empty words say so.
    const int opened = desktop.microphone().timesOpened();
    listening.startTapDictation();
    listening.startTapDictation();
    EXPECT_TRUE(listening.stopWhenReady());
    settle();
    EXPECT_FALSE(listening.stopWhenReady());
    desktop.speech().finishPreparing();
    EXPECT_TRUE(desktop.speech().inputFinished()) << "the engine ends without audio";
    desktop.speech().endResults();
    settle();
    EXPECT_EQ(desktop.microphone().timesOpened(), opened);
    EXPECT_FALSE(flow.listeningKind());
    EXPECT_EQ(resultTitle(), QStringLiteral("No speech heard"));

    // Held and let go before the listener exists: the same.
    listening.startHoldDictation();
    listening.releaseHeldKey();
    EXPECT_TRUE(listening.stopWhenReady());

    EXPECT_TRUE(deliveredTexts().isEmpty());
}

TEST_F(ListeningFlowTest, theKeyDoesNothingWhileRecordingOrListeningForACommand)
{
    flow.setRecorder(kept<AreaRecorder>());
    listening.startHoldDictation();
    listening.startTapDictation();
    EXPECT_FALSE(flow.listeningKind());
    EXPECT_FALSE(flow.panels().result.isShown()) << "the key says nothing";
    run(AppAction::dictate);
    EXPECT_EQ(resultTitle(), QStringLiteral("A recording is running"));
    EXPECT_EQ(resultMessage(), QStringLiteral("Stop it before you dictate."));
    flow.setRecorder(nullptr);

    run(AppAction::voiceCommand);
    listening.startHoldDictation();
    listening.startTapDictation();
    run(AppAction::dictate);
    EXPECT_EQ(flow.listeningKind(), AppAction::voiceCommand);
    EXPECT_FALSE(listening.stopWhenReady());
    EXPECT_FALSE(listening.dictatingFromHold());
}

TEST_F(ListeningFlowTest, theDictateActionPressedAgainDeliversTheWords)
{
    run(AppAction::dictate);
    run(AppAction::dictate); // still preparing: nothing to finish
    EXPECT_EQ(flow.listeningKind(), AppAction::dictate);
    modelLoads();
    ASSERT_TRUE(listening.isListening());
    desktop.speech().hear(QStringLiteral("draft the reply"), true);
    run(AppAction::dictate);
    EXPECT_TRUE(desktop.speech().inputFinished());
    desktop.speech().endResults();
    settle();
    EXPECT_EQ(deliveredTexts(), QStringList{QStringLiteral("draft the reply")});
}

TEST_F(ListeningFlowTest, aListenerThatCannotStartOrBreaksDownHandsNothingOn)
{
    refuseStart = true;
    run(AppAction::dictate);
    settle();
    EXPECT_FALSE(flow.listeningKind());
    EXPECT_FALSE(listening.sessionPanel());
    EXPECT_EQ(resultTitle(), QStringLiteral("Could not start listening"));
    EXPECT_EQ(resultMessage(), QStringLiteral("The recogniser is busy."));

    refuseStart = false;
    run(AppAction::dictate);
    modelLoads();
    desktop.speech().hear(QStringLiteral("half a sentence"), false);
    desktop.speech().breakDown(QStringLiteral("The recogniser stopped."));
    settle();
    EXPECT_FALSE(flow.listeningKind());
    EXPECT_EQ(resultTitle(), QStringLiteral("Listening stopped"));
    EXPECT_EQ(resultMessage(), QStringLiteral("The recogniser stopped."));
    EXPECT_TRUE(delivered.isEmpty()) << "the interim words are not handed on";
}

TEST_F(ListeningFlowTest, blankWordsOfferTryAgainForFiveSeconds)
{
    run(AppAction::dictate);
    modelLoads();
    desktop.speech().hear(QStringLiteral(" \n  "), true);
    listening.stopListening();
    desktop.speech().endResults();
    settle();
    EXPECT_TRUE(delivered.isEmpty());
    EXPECT_EQ(resultTitle(), QStringLiteral("No speech heard"));
    EXPECT_EQ(resultMessage(), QStringLiteral("Nothing was pasted."));
    EXPECT_FALSE(resultView()->fields().isProblem);
    EXPECT_EQ(resultView()->fields().lifetime, 5.0);
    pressResultButton(QStringLiteral("Try again"));
    EXPECT_FALSE(flow.panels().result.isShown());
    EXPECT_EQ(flow.listeningKind(), AppAction::dictate);
    modelLoads();
    EXPECT_EQ(listening.sessionModel()->hint(),
              QStringLiteral("Speak now. Nothing is sent until you stop, and the message stays unsent."));
}

TEST_F(ListeningFlowTest, theCloseButtonAndEscapeAbandonTheWords)
{
    run(AppAction::dictate);
    modelLoads();
    desktop.speech().hear(QStringLiteral("never mind"), false);
    auto* view = static_cast<ListeningView*>(listening.sessionPanel()->content());
    ASSERT_TRUE(view->doneButton());
    view->closeButton()->click();
    EXPECT_FALSE(flow.listeningKind());
    EXPECT_FALSE(desktop.microphone().isOpen());
    settle();
    EXPECT_TRUE(delivered.isEmpty());
    EXPECT_FALSE(flow.panels().result.isShown()) << "a cancel says nothing";
}

// Every requested listening ends in exactly one of its two endings, and the requester
// learns why no words came.
TEST_F(ListeningFlowTest, aRequestLearnsWhyNoWordsCame)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> end;
        std::optional<ListeningMiss> missed;
    };
    const Case cases[] = {
        {"cancelled by the user", [] {}, [this] { listening.cancelListening(); }, ListeningMiss::cancelled},
        {"the microphone refused", [this] { desktop.privacy().setStatus(Pane::microphone, Status::denied); }, [] {},
         ListeningMiss::notStarted},
        {"the language unavailable", [this] { preferences.setSpeechLocaleID(QStringLiteral("fr-FR")); }, [] {},
         ListeningMiss::notStarted},
        {"the recogniser broke down", [] {},
         [this] { desktop.speech().breakDown(QStringLiteral("The recogniser stopped.")); }, ListeningMiss::failed},
        {"words heard", [] {},
         [this] {
             desktop.speech().hear(QStringLiteral("about this"), true);
             listening.stopListening();
             desktop.speech().endResults();
         },
         std::nullopt},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        desktop.privacy().setStatus(Pane::microphone, Status::granted);
        preferences.setSpeechLocaleID(std::nullopt);
        testCase.arrange();
        QList<ListeningMiss> misses;
        QStringList words;
        ListeningRequest request;
        request.title = QStringLiteral("Now say something about it");
        request.hint = QStringLiteral("It goes in under the capture.");
        request.doneTitle = QStringLiteral("Done");
        request.onWords = [&](const QString& heard) { words.append(heard); };
        request.onMissed = [&](ListeningMiss reason) { misses.append(reason); };
        listening.listen(request);
        settle();
        if (desktop.speech().isPreparing())
            desktop.speech().finishPreparing();
        testCase.end();
        settle();
        EXPECT_FALSE(flow.listeningKind());
        if (testCase.missed) {
            EXPECT_EQ(misses, QList<ListeningMiss>{*testCase.missed});
            EXPECT_TRUE(words.isEmpty());
        } else {
            EXPECT_TRUE(misses.isEmpty());
            EXPECT_EQ(words, QStringList{QStringLiteral("about this")});
        }
    }
}

TEST_F(ListeningFlowTest, aSecondRequestWhileListeningIsRefusedAndTold)
{
    run(AppAction::dictate);
    QList<ListeningMiss> misses;
    ListeningRequest request;
    request.onMissed = [&](ListeningMiss reason) { misses.append(reason); };
    listening.listen(request);
    EXPECT_EQ(misses, QList<ListeningMiss>{ListeningMiss::notStarted});
    EXPECT_EQ(flow.listeningKind(), AppAction::dictate);
}

// A spoken command runs from the interim text as soon as it matches.
TEST_F(ListeningFlowTest, spokenCommandsRunTheirStarters)
{
    struct Case {
        QString spoken;
        bool recording;
        QString started;
        QString result;
    };
    const Case cases[] = {
        {QStringLiteral("take a screenshot please"),
         false,
         QStringLiteral("startScreenshot(window false, markup false)"),
         {}},
        {QStringLiteral("Screen shot"), false, QStringLiteral("startScreenshot(window false, markup false)"), {}},
        {QStringLiteral("record screen"), false, QStringLiteral("startRecording"), {}},
        {QStringLiteral("record"), true, {}, {}},
        {QStringLiteral("send a file"), false, QStringLiteral("takeFiles"), {}},
        {QStringLiteral("stop recording"), true, QStringLiteral("stopRecording(keep)"), {}},
        {QStringLiteral("discard"), true, QStringLiteral("stopRecording(discard)"), {}},
        {QStringLiteral("stop"), false, {}, QStringLiteral("Nothing is recording")},
        {QStringLiteral("cancel"), false, {}, QStringLiteral("Nothing is recording")},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.spoken.toStdString());
        flow.closeResult();
        started.clear();
        flow.setRecorder(nullptr);
        run(AppAction::voiceCommand);
        modelLoads();
        EXPECT_TRUE(desktop.speech().preparedPhrases().contains(QStringLiteral("take a screenshot")));
        if (testCase.recording)
            flow.setRecorder(kept<AreaRecorder>());
        desktop.speech().hear(testCase.spoken, false);
        EXPECT_FALSE(flow.listeningKind()) << "listening ends before the command runs";
        EXPECT_FALSE(listening.sessionPanel());
        EXPECT_EQ(started, testCase.started.isEmpty() ? QStringList() : QStringList{testCase.started});
        EXPECT_EQ(resultTitle(), testCase.result);
        if (!testCase.result.isEmpty()) {
            EXPECT_EQ(resultMessage(), QStringLiteral("Nothing was done."));
        }
    }
    flow.setRecorder(nullptr);
}

TEST_F(ListeningFlowTest, aMatchedCommandRunsOnceAndDictateOpensADictation)
{
    run(AppAction::voiceCommand);
    modelLoads();
    EXPECT_EQ(listening.sessionModel()->hint(),
              QStringLiteral("“Screenshot”, “Record”, “Stop recording”, “Cancel”, “Send file”, “Dictate”"));
    auto* view = static_cast<ListeningView*>(listening.sessionPanel()->content());
    EXPECT_FALSE(view->doneButton()) << "a command has nothing to finish";
    desktop.speech().hear(QStringLiteral("dictate"), false);
    desktop.speech().hear(QStringLiteral("dictate"), true);
    advance(10s);
    EXPECT_EQ(flow.listeningKind(), AppAction::dictate);
    EXPECT_FALSE(flow.panels().result.isShown()) << "no final judgement follows a match";
    modelLoads();
    EXPECT_EQ(listening.sessionModel()->hint(),
              QStringLiteral("Speak now. Nothing is sent until you stop, and the message stays unsent."));
}

TEST_F(ListeningFlowTest, wordsThatAreNoCommandSayNothingWasDone)
{
    struct Case {
        QString heard;
        QString title;
        QString message;
    };
    const Case cases[] = {
        {QStringLiteral("hello"), QStringLiteral("Not a command"),
         QStringLiteral("Heard “hello”. Nothing was done. Commands are in English or Polish.")},
        {{},
         QStringLiteral("No command heard"),
         QStringLiteral("Nothing was done. Commands are in English or Polish.")},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.title.toStdString());
        run(AppAction::voiceCommand);
        modelLoads();
        if (!testCase.heard.isEmpty())
            desktop.speech().hear(testCase.heard, true);
        advance(ListeningStarter::commandTimeLimit - 1ms);
        EXPECT_FALSE(desktop.speech().inputFinished());
        advance(1ms);
        EXPECT_TRUE(desktop.speech().inputFinished()) << "stopped six seconds after the listener started";
        desktop.speech().endResults();
        settle();
        EXPECT_EQ(resultTitle(), testCase.title);
        EXPECT_EQ(resultMessage(), testCase.message);
        EXPECT_EQ(resultView()->fields().lifetime, 5.0);
        pressResultButton(QStringLiteral("Try again"));
        EXPECT_EQ(flow.listeningKind(), AppAction::voiceCommand);
        listening.cancelListening();
    }
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(ListeningFlowTest, theCommandTimeLimitNeverStopsALaterListening)
{
    run(AppAction::voiceCommand);
    modelLoads();
    advance(2s);
    run(AppAction::voiceCommand); // again: abandoned silently
    EXPECT_FALSE(flow.listeningKind());
    EXPECT_FALSE(flow.panels().result.isShown());
    advance(1s);
    run(AppAction::voiceCommand);
    modelLoads();
    advance(4s); // the first listening's six seconds have passed
    EXPECT_TRUE(listening.isListening());
    EXPECT_FALSE(desktop.speech().inputFinished());
    advance(2s);
    EXPECT_TRUE(desktop.speech().inputFinished());

    // Nor does a command's limit stop a dictation that follows it.
    desktop.speech().endResults();
    settle();
    run(AppAction::voiceCommand);
    modelLoads();
    desktop.speech().hear(QStringLiteral("dictate"), false);
    modelLoads();
    advance(10s);
    EXPECT_TRUE(listening.isListening());
    EXPECT_FALSE(desktop.speech().inputFinished());
}

// On a slow machine the model takes seconds to load: the speaker still gets six seconds
// of a microphone that hears.
TEST_F(ListeningFlowTest, theCommandTimeLimitCountsFromWhenTheMicrophoneHears)
{
    run(AppAction::voiceCommand);
    settle();
    advance(8s);
    ASSERT_TRUE(desktop.speech().isPreparing());
    EXPECT_TRUE(listening.isListening());
    modelLoads();
    advance(ListeningStarter::commandTimeLimit - 1ms);
    EXPECT_FALSE(desktop.speech().inputFinished());
    advance(1ms);
    EXPECT_TRUE(desktop.speech().inputFinished());
}

} // namespace
} // namespace quorvel::test
