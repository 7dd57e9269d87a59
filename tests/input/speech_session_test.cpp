#include "input/legacy_speech_session.h"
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

// One listening over the simulated desktop's scripted engine and microphone, recording
// what its caller sees.
template <typename Session> class SpeechSessionFixture : public SimDesktopTest {
public:
    sim::SimAudioInput& microphone = desktop.microphone();
    sim::ScriptedSpeechRecognizer& engine = desktop.speech();
    MicLevel level;
    SpeechServices services{microphone, engine, desktop.time(), level};
    std::unique_ptr<Session> session = std::make_unique<Session>(services);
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

template <typename Session> class SpeechListeningContract : public SpeechSessionFixture<Session> {
};
using Sessions = testing::Types<ModernSpeechSession, LegacySpeechSession>;
TYPED_TEST_SUITE(SpeechListeningContract, Sessions);

TYPED_TEST(SpeechListeningContract, joinsSettledUtterancesWithTheOneBeingHeard)
{
    this->listen();
    this->engine.hear(QStringLiteral("A"), false);
    this->engine.hear(QStringLiteral("B"), false);
    this->engine.hear(QStringLiteral("C"), true);
    this->engine.hear(QStringLiteral(" D"), false);
    EXPECT_EQ(this->updates,
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("C D")}));

    this->engine.endResults();
    ASSERT_EQ(this->ends.size(), 1u);
    EXPECT_EQ(textOf(this->ends[0]), QStringLiteral("C D"));
    EXPECT_FALSE(this->microphone.isOpen());

    // Whatever the engine still says after the end reaches nobody.
    this->engine.hear(QStringLiteral("late"), true);
    this->engine.breakDown(QStringLiteral("late error"));
    this->settle();
    EXPECT_EQ(this->updates.size(), 4);
    EXPECT_EQ(this->ends.size(), 1u);
}

TYPED_TEST(SpeechListeningContract, feedsTheMicrophoneToTheEngineAndTheMeter)
{
    this->listen();
    this->microphone.speak(std::vector<float>(1600, 0.5f));
    EXPECT_EQ(this->engine.samplesFed(), 1600u);
    this->settle();
    EXPECT_FLOAT_EQ(this->level.current(), 1.0f);

    this->session->stop();
    this->settle();
    EXPECT_EQ(this->level.current(), 0.0f);
    EXPECT_EQ(this->level.history(), QList<float>(MicLevel::historyLength, 0.0f));
}

TYPED_TEST(SpeechListeningContract, stopEndsWithTheTextSoFarWhenTheEngineStaysSilent)
{
    this->listen();
    this->engine.hear(QStringLiteral("settled"), true);
    this->engine.hear(QStringLiteral(" words"), false);
    this->session->stop();
    EXPECT_FALSE(this->microphone.isOpen());
    EXPECT_TRUE(this->engine.inputFinished());

    this->advance(TypeParam::stopFallback - 100ms);
    EXPECT_TRUE(this->ends.empty());
    this->advance(100ms);
    ASSERT_EQ(this->ends.size(), 1u);
    EXPECT_EQ(textOf(this->ends[0]), QStringLiteral("settled words"));

    // A second stop arms another fallback that finds the listening over.
    this->session->stop();
    this->advance(5s);
    EXPECT_EQ(this->ends.size(), 1u);
}

TYPED_TEST(SpeechListeningContract, stopEndsOnceWhenTheEngineDeliversWithinTheFallback)
{
    this->listen();
    this->engine.hear(QStringLiteral("almost"), false);
    this->session->stop();
    this->advance(1s);
    this->engine.hear(QStringLiteral("almost done"), true);
    this->engine.endResults();
    this->advance(10s);
    ASSERT_EQ(this->ends.size(), 1u);
    EXPECT_EQ(textOf(this->ends[0]), QStringLiteral("almost done"));
}

TYPED_TEST(SpeechListeningContract, cancelIsSilentAndReleasesTheMicrophone)
{
    this->listen();
    this->engine.hear(QStringLiteral("some words"), false);
    this->microphone.speak(std::vector<float>(800, 0.25f));
    this->settle();
    ASSERT_GT(this->level.current(), 0.0f);

    this->session->cancel();
    EXPECT_FALSE(this->microphone.isOpen());
    this->engine.hear(QStringLiteral("some words more"), true);
    this->engine.endResults();
    this->advance(10s);
    EXPECT_EQ(this->updates, QStringList{QStringLiteral("some words")});
    EXPECT_TRUE(this->ends.empty());
    EXPECT_EQ(this->level.current(), 0.0f);
    EXPECT_FALSE(this->engine.isRecognizing()) << "the cancelled recognition is released";
}

TYPED_TEST(SpeechListeningContract, cancelFromInsideAnUpdateIsSafe)
{
    ASSERT_FALSE(this->session->start(
        QStringLiteral("en-US"), [this](const QString&) { this->session->cancel(); },
        [this](const SpeechResult& result) { this->ends.push_back(result); }));
    this->engine.finishPreparing();
    this->engine.hear(QStringLiteral("take a screenshot"), false);
    this->engine.endResults();
    this->settle();
    EXPECT_TRUE(this->ends.empty());
    EXPECT_FALSE(this->microphone.isOpen());
}

TYPED_TEST(SpeechListeningContract, withoutAMicrophoneStartRefusesAndNothingListens)
{
    this->microphone.setPresent(false);
    const auto problem = this->start();
    ASSERT_TRUE(problem);
    EXPECT_EQ(*problem, SpeechProblem::noMicrophone());
    EXPECT_EQ(problem->message(), QStringLiteral("No microphone is available."));
    EXPECT_FALSE(this->engine.isPreparing());
    EXPECT_EQ(this->microphone.timesOpened(), 0);
}

TYPED_TEST(SpeechListeningContract, listensForTheGivenPhrasesInTheGivenLanguage)
{
    this->session =
        std::make_unique<TypeParam>(this->services, QStringList{QStringLiteral("stop"), QStringLiteral("cancel")});
    ASSERT_FALSE(this->start(QStringLiteral("en_US")));
    EXPECT_EQ(this->engine.preparedLocale(), QStringLiteral("en_US"));
    EXPECT_EQ(this->engine.preparedPhrases(), (QStringList{QStringLiteral("stop"), QStringLiteral("cancel")}));
}

using StreamingSessionTest = SpeechSessionFixture<ModernSpeechSession>;

TEST_F(StreamingSessionTest, failuresAfterStartArriveThroughTheEnd)
{
    struct Case {
        const char* name;
        std::function<void(StreamingSessionTest&)> happen;
        SpeechProblem expected;
        QString message;
    };
    const std::vector<Case> cases{
        {"no model for the language", [](StreamingSessionTest& t) { t.engine.failPreparing(Failure::noModel); },
         SpeechProblem::noLocalModel(QStringLiteral("Polish (Poland)")),
         QStringLiteral("Polish (Poland) can't be recognized on this computer without a server, so Quorvel won't "
                        "listen in that language.")},
        {"the engine cannot load",
         [](StreamingSessionTest& t) { t.engine.failPreparing(Failure::failed, QStringLiteral("model file damaged")); },
         SpeechProblem::failed(QStringLiteral("model file damaged")), QStringLiteral("model file damaged")},
        {"the microphone cannot open",
         [](StreamingSessionTest& t) {
             t.microphone.failStartWith(QStringLiteral("Device busy"));
             t.engine.finishPreparing();
         },
         SpeechProblem::failed(QStringLiteral("Device busy")), QStringLiteral("Device busy")},
        {"the engine breaks down after words",
         [](StreamingSessionTest& t) {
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

TEST_F(StreamingSessionTest, aStopDuringTheStartNeverOpensTheMicrophone)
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

TEST_F(StreamingSessionTest, aStopDuringTheStartEndsByTheFallbackWhenTheModelNeverLoads)
{
    ASSERT_FALSE(start());
    session->stop();
    advance(5s);
    ASSERT_EQ(ends.size(), 1u);
    engine.finishPreparing();
    EXPECT_EQ(microphone.timesOpened(), 0);
    EXPECT_FALSE(engine.isRecognizing());
}

TEST_F(StreamingSessionTest, aCancelDuringTheStartNeverOpensTheMicrophone)
{
    ASSERT_FALSE(start());
    session->cancel();
    engine.finishPreparing();
    advance(10s);
    EXPECT_EQ(microphone.timesOpened(), 0);
    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(updates.isEmpty());
}

TEST_F(StreamingSessionTest, aSessionDroppedDuringTheStartLeavesTheEngineUnanswered)
{
    ASSERT_FALSE(start());
    session.reset();
    engine.finishPreparing();
    EXPECT_EQ(microphone.timesOpened(), 0);
}

using RefusingSessionTest = SpeechSessionFixture<LegacySpeechSession>;

TEST_F(RefusingSessionTest, startRefusesWhatItCannotDoAndNothingCallsBackAfterwards)
{
    struct Case {
        const char* name;
        QString locale;
        QString microphoneError;
        SpeechProblem expected;
    };
    const std::vector<Case> cases{
        {"a language without a model",
         QStringLiteral("pl-PL"),
         {},
         SpeechProblem::noLocalModel(QStringLiteral("Polish (Poland)"))},
        {"a microphone that does not open", QStringLiteral("en-US"), QStringLiteral("Device busy"),
         SpeechProblem::failed(QStringLiteral("Device busy"))},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        session = std::make_unique<LegacySpeechSession>(services);
        ends.clear();
        updates.clear();
        microphone.failStartWith(testCase.microphoneError);
        EXPECT_EQ(start(testCase.locale), testCase.expected);
        EXPECT_FALSE(microphone.isOpen());
        // The engine that was still loading answers, hears and breaks down: nobody hears it.
        engine.finishPreparing();
        engine.hear(QStringLiteral("words"), false);
        engine.breakDown(QStringLiteral("late"));
        advance(5s);
        EXPECT_TRUE(ends.empty());
        EXPECT_TRUE(updates.isEmpty());
    }
}

TEST_F(RefusingSessionTest, wordsHeardWinOverAnErrorOfTheEngine)
{
    struct Case {
        const char* name;
        QString heard;
        SpeechResult expected;
    };
    const std::vector<Case> cases{
        {"after words", QStringLiteral("hello there"), QStringLiteral("hello there")},
        {"before any word", {}, SpeechProblem::failed(QStringLiteral("decoder error"))},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        session = std::make_unique<LegacySpeechSession>(services);
        ends.clear();
        listen();
        if (!testCase.heard.isEmpty())
            engine.hear(testCase.heard, false);
        engine.breakDown(QStringLiteral("decoder error"));
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0], testCase.expected);
        EXPECT_FALSE(microphone.isOpen());
    }
}

TEST_F(RefusingSessionTest, audioTakenWhileTheModelLoadsReachesTheEngine)
{
    ASSERT_FALSE(start());
    ASSERT_TRUE(microphone.isOpen());
    microphone.speak(std::vector<float>(400, 0.1f));
    session->stop();
    engine.finishPreparing();
    EXPECT_EQ(engine.samplesFed(), 400u);
    EXPECT_TRUE(engine.inputFinished());
    engine.hear(QStringLiteral("quick"), true);
    engine.endResults();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(textOf(ends[0]), QStringLiteral("quick"));
}

} // namespace
} // namespace quorvel::test
