#include "input/mic_level.h"
#include "input/modern_speech_session.h"
#include "support/sim_desktop_test.h"

#include <vector>

namespace quorvel::test {
namespace {

using Failure = SpeechRecognizer::Failure;

std::optional<QString> textOf(const SpeechResult& result)
{
    if (const auto* text = std::get_if<QString>(&result))
        return *text;
    return std::nullopt;
}

std::optional<SpeechProblem> problemOf(const SpeechResult& result)
{
    if (const auto* problem = std::get_if<SpeechProblem>(&result))
        return *problem;
    return std::nullopt;
}

// One listening over a scripted engine and microphone, recording what its caller sees.
class SpeechSessionTest : public SimDesktopTest {
public:
    sim::SimAudioInput& microphone = desktop.microphone();
    sim::ScriptedSpeechRecognizer& engine = desktop.speech();
    MicLevel level;
    SpeechServices services{microphone, engine, desktop.time(), level};
    std::unique_ptr<ModernSpeechSession> session = std::make_unique<ModernSpeechSession>(services);
    QStringList updates;
    std::vector<SpeechResult> ends;

    std::optional<SpeechProblem> start(const QString& locale = QStringLiteral("en-US"))
    {
        return session->start(
            locale, [this](const QString& text) { updates.append(text); },
            [this](const SpeechResult& result) { ends.push_back(result); });
    }

    // Started, the model loaded and the microphone open.
    void listen()
    {
        ASSERT_FALSE(start());
        engine.finishPreparing();
        ASSERT_TRUE(microphone.isOpen());
    }
};

TEST_F(SpeechSessionTest, joinsSettledUtterancesWithTheOneBeingHeard)
{
    listen();
    engine.hear(QStringLiteral("A"), false);
    engine.hear(QStringLiteral("B"), false);
    engine.hear(QStringLiteral("C"), true);
    engine.hear(QStringLiteral(" D"), false);
    EXPECT_EQ(updates, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("C D")}));

    engine.endResults();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(textOf(ends[0]), QStringLiteral("C D"));
    EXPECT_FALSE(microphone.isOpen());

    // Whatever the engine still says after the end reaches nobody.
    engine.hear(QStringLiteral("late"), true);
    engine.breakDown(QStringLiteral("late error"));
    settle();
    EXPECT_EQ(updates.size(), 4);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(SpeechSessionTest, feedsTheMicrophoneToTheEngineAndTheMeter)
{
    listen();
    microphone.speak(std::vector<float>(1600, 0.5f));
    EXPECT_EQ(engine.samplesFed(), 1600u);
    settle();
    EXPECT_FLOAT_EQ(level.current(), 1.0f);

    session->stop();
    settle();
    EXPECT_EQ(level.current(), 0.0f);
    EXPECT_EQ(level.history(), QList<float>(MicLevel::historyLength, 0.0f));
}

TEST_F(SpeechSessionTest, stopEndsWithTheTextSoFarWhenTheEngineStaysSilent)
{
    listen();
    engine.hear(QStringLiteral("settled"), true);
    engine.hear(QStringLiteral(" words"), false);
    session->stop();
    EXPECT_FALSE(microphone.isOpen());
    EXPECT_TRUE(engine.inputFinished());

    advance(4900ms);
    EXPECT_TRUE(ends.empty());
    advance(100ms);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(textOf(ends[0]), QStringLiteral("settled words"));

    // A second stop arms another fallback that finds the listening over.
    session->stop();
    advance(5s);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(SpeechSessionTest, stopEndsOnceWhenTheEngineDeliversWithinTheFallback)
{
    listen();
    engine.hear(QStringLiteral("almost"), false);
    session->stop();
    advance(1s);
    engine.hear(QStringLiteral("almost done"), true);
    engine.endResults();
    advance(10s);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(textOf(ends[0]), QStringLiteral("almost done"));
}

TEST_F(SpeechSessionTest, cancelIsSilentAndReleasesTheMicrophone)
{
    listen();
    engine.hear(QStringLiteral("some words"), false);
    microphone.speak(std::vector<float>(800, 0.25f));
    settle();
    ASSERT_GT(level.current(), 0.0f);

    session->cancel();
    EXPECT_FALSE(microphone.isOpen());
    engine.hear(QStringLiteral("some words more"), true);
    engine.endResults();
    advance(10s);
    EXPECT_EQ(updates, QStringList{QStringLiteral("some words")});
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(level.current(), 0.0f);
    EXPECT_FALSE(engine.isRecognizing()) << "the cancelled recognition is released";
}

TEST_F(SpeechSessionTest, cancelFromInsideAnUpdateIsSafe)
{
    ASSERT_FALSE(session->start(
        QStringLiteral("en-US"), [this](const QString&) { session->cancel(); },
        [this](const SpeechResult& result) { ends.push_back(result); }));
    engine.finishPreparing();
    engine.hear(QStringLiteral("take a screenshot"), false);
    engine.endResults();
    settle();
    EXPECT_TRUE(ends.empty());
    EXPECT_FALSE(microphone.isOpen());
}

TEST_F(SpeechSessionTest, withoutAMicrophoneStartRefusesAndNothingListens)
{
    microphone.setPresent(false);
    const auto problem = start();
    ASSERT_TRUE(problem);
    EXPECT_EQ(*problem, SpeechProblem::noMicrophone());
    EXPECT_EQ(problem->message(), QStringLiteral("No microphone is available."));
    EXPECT_FALSE(engine.isPreparing());
    EXPECT_EQ(microphone.timesOpened(), 0);
}

TEST_F(SpeechSessionTest, failuresAfterStartArriveThroughTheEnd)
{
    struct Case {
        const char* name;
        std::function<void(SpeechSessionTest&)> happen;
        SpeechProblem expected;
        QString message;
    };
    const std::vector<Case> cases{
        {"no model for the language", [](SpeechSessionTest& t) { t.engine.failPreparing(Failure::noModel); },
         SpeechProblem::noLocalModel(QStringLiteral("Polish (Poland)")),
         QStringLiteral("Polish (Poland) can't be recognized on this computer without a server, so Quorvel won't "
                        "listen in that language.")},
        {"the engine cannot load",
         [](SpeechSessionTest& t) { t.engine.failPreparing(Failure::failed, QStringLiteral("model file damaged")); },
         SpeechProblem::failed(QStringLiteral("model file damaged")), QStringLiteral("model file damaged")},
        {"the microphone cannot open",
         [](SpeechSessionTest& t) {
             t.microphone.failStartWith(QStringLiteral("Device busy"));
             t.engine.finishPreparing();
         },
         SpeechProblem::failed(QStringLiteral("Device busy")), QStringLiteral("Device busy")},
        {"the engine breaks down after words",
         [](SpeechSessionTest& t) {
             t.engine.finishPreparing();
             t.engine.hear(QStringLiteral("hello"), false);
             t.engine.breakDown(QStringLiteral("decoder error"));
         },
         SpeechProblem::failed(QStringLiteral("decoder error")), QStringLiteral("decoder error")},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        session = std::make_unique<ModernSpeechSession>(services);
        ends.clear();
        microphone.failStartWith({});
        ASSERT_FALSE(start(QStringLiteral("pl-PL")));
        testCase.happen(*this);
        advance(6s);
        ASSERT_EQ(ends.size(), 1u);
        const auto problem = problemOf(ends[0]);
        ASSERT_TRUE(problem);
        EXPECT_EQ(*problem, testCase.expected);
        EXPECT_EQ(problem->message(), testCase.message);
        EXPECT_FALSE(microphone.isOpen());
    }
}

TEST_F(SpeechSessionTest, aStopDuringTheStartNeverOpensTheMicrophone)
{
    ASSERT_FALSE(start());
    session->stop();
    engine.finishPreparing();
    EXPECT_EQ(microphone.timesOpened(), 0);
    EXPECT_TRUE(engine.inputFinished()) << "the engine is told at once that no audio comes";
    engine.endResults();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(textOf(ends[0]), QString());
}

TEST_F(SpeechSessionTest, aStopDuringTheStartEndsByTheFallbackWhenTheModelNeverLoads)
{
    ASSERT_FALSE(start());
    session->stop();
    advance(5s);
    ASSERT_EQ(ends.size(), 1u);
    engine.finishPreparing();
    EXPECT_EQ(microphone.timesOpened(), 0);
    EXPECT_FALSE(engine.isRecognizing());
}

TEST_F(SpeechSessionTest, aCancelDuringTheStartNeverOpensTheMicrophone)
{
    ASSERT_FALSE(start());
    session->cancel();
    engine.finishPreparing();
    advance(10s);
    EXPECT_EQ(microphone.timesOpened(), 0);
    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(updates.isEmpty());
}

TEST_F(SpeechSessionTest, aSessionDroppedDuringTheStartLeavesTheEngineUnanswered)
{
    ASSERT_FALSE(start());
    session.reset();
    engine.finishPreparing();
    EXPECT_EQ(microphone.timesOpened(), 0);
}

TEST_F(SpeechSessionTest, listensForTheGivenPhrasesInTheGivenLanguage)
{
    session = std::make_unique<ModernSpeechSession>(services, QStringList{QStringLiteral("stop"), QStringLiteral("cancel")});
    ASSERT_FALSE(start(QStringLiteral("en-GB")));
    EXPECT_EQ(engine.preparedLocale(), QStringLiteral("en-GB"));
    EXPECT_EQ(engine.preparedPhrases(), (QStringList{QStringLiteral("stop"), QStringLiteral("cancel")}));
}

} // namespace
} // namespace quorvel::test
