#include "input/mic_level.h"
#include "input/modern_speech_session.h"
#include "input/voice_commands.h"
#include "platform/linux/pocketsphinx_recognizer.h"
#include "platform/qt/qt_audio_input.h"
#include "platform/qt/qt_scheduler.h"
#include "platform/sim/scripted_speech_recognizer.h"
#include "platform/wav_file_audio_input.h"
#include "support/desktop_parts.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <vector>

namespace quorvel::test {
namespace {

// The share of words to change, add or drop to turn `heard` into `spoken`.
double wordErrorRate(const QString& spoken, const QString& heard)
{
    const QStringList reference = spoken.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QStringList hypothesis = heard.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::vector<qsizetype> previous(static_cast<std::size_t>(hypothesis.size() + 1));
    for (std::size_t column = 0; column < previous.size(); ++column)
        previous[column] = static_cast<qsizetype>(column);
    for (qsizetype row = 1; row <= reference.size(); ++row) {
        std::vector<qsizetype> current(previous.size());
        current[0] = row;
        for (qsizetype column = 1; column <= hypothesis.size(); ++column) {
            const auto at = static_cast<std::size_t>(column);
            const qsizetype substitution = previous[at - 1] + (reference[row - 1] == hypothesis[column - 1] ? 0 : 1);
            current[at] = std::min({substitution, previous[at] + 1, current[at - 1] + 1});
        }
        previous = std::move(current);
    }
    return static_cast<double>(previous.back()) / static_cast<double>(reference.size());
}

TEST(WordErrorRate, countsChangedAddedAndDroppedWords)
{
    EXPECT_DOUBLE_EQ(wordErrorRate(QStringLiteral("a b c d"), QStringLiteral("a b c d")), 0.0);
    EXPECT_DOUBLE_EQ(wordErrorRate(QStringLiteral("a b c d"), QStringLiteral("a x c")), 0.5);
    EXPECT_DOUBLE_EQ(wordErrorRate(QStringLiteral("a b"), QStringLiteral("a b c d")), 1.0);
}

// Spoken by espeak-ng into a WAV file and recognised by pocketsphinx through the session,
// as a microphone would hear it.
class SpokenSpeechTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty())
            QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "espeak-ng is not installed (scripts/deps installs it)";
        if (!recognizer.installedLocales().contains(QStringLiteral("en-US")))
            QUORVEL_SKIP_WITHOUT_DESKTOP_PART()
                << "the US-English pocketsphinx model is not installed (scripts/deps installs it)";
        ASSERT_TRUE(folder.isValid());
    }

    QString speak(const QString& words)
    {
        const QString path = folder.filePath(QStringLiteral("spoken.wav"));
        QProcess espeak;
        espeak.start(QStringLiteral("espeak-ng"),
                     {QStringLiteral("-v"), QStringLiteral("en-us"), QStringLiteral("-s"), QStringLiteral("170"),
                      QStringLiteral("-w"), path, words});
        EXPECT_TRUE(espeak.waitForFinished(10000));
        EXPECT_EQ(espeak.exitCode(), 0) << espeak.readAllStandardError().toStdString();
        return path;
    }

    // Runs the event loop until `done` holds or the time is up.
    static bool waitFor(const std::function<bool()>& done, int milliseconds = 12000)
    {
        const QDeadlineTimer deadline(milliseconds);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    QTemporaryDir folder;
    PocketsphinxRecognizer recognizer;
    QtScheduler scheduler;
    MicLevel level;
};

TEST_F(SpokenSpeechTest, aSpokenCommandIsRecognisedFromTheCommandPhrases)
{
    WavFileAudioInput microphone(speak(QStringLiteral("take a screenshot")));
    ASSERT_TRUE(microphone.hasMicrophone()) << microphone.problem().toStdString();
    ModernSpeechSession session({microphone, recognizer, scheduler, level}, voiceCommandPhrases());

    std::optional<VoiceCommand> command;
    QStringList heard;
    bool ended = false;
    // As the send flow does: every text is matched, and the first match cancels.
    ASSERT_FALSE(session.start(
        QStringLiteral("en-US"),
        [&](const QString& text) {
            heard.append(text);
            if (!command && (command = matchVoiceCommand(text)))
                session.cancel();
        },
        [&](const SpeechResult& result) {
            ended = true;
            if (const auto* text = std::get_if<QString>(&result); text && !command)
                command = matchVoiceCommand(*text);
        }));
    // The flow gives a command 6 seconds, then stops listening.
    if (!waitFor([&] { return command || ended; }, 6000)) {
        session.stop();
        waitFor([&] { return ended; });
    }
    EXPECT_EQ(command, VoiceCommand::screenshot) << heard.join(QStringLiteral(" / ")).toStdString();
}

TEST_F(SpokenSpeechTest, aDictatedSentenceComesBackClose)
{
    const QString sentence = QStringLiteral("please send this message to the team before the meeting starts tomorrow");
    WavFileAudioInput microphone(speak(sentence));
    ASSERT_TRUE(microphone.hasMicrophone()) << microphone.problem().toStdString();
    ModernSpeechSession session({microphone, recognizer, scheduler, level});

    std::optional<SpeechResult> result;
    QStringList updates;
    ASSERT_FALSE(session.start(
        QStringLiteral("en-US"), [&](const QString& text) { updates.append(text); },
        [&](const SpeechResult& end) { result = end; }));
    // Stop once the engine has caught up with the recording: the pause after the words
    // ends the utterance, and no new text comes for a while.
    ASSERT_TRUE(waitFor([&] { return microphone.isDrained(); }));
    for (qsizetype seen = -1; seen != updates.size();) {
        seen = updates.size();
        waitFor([&] { return updates.size() != seen; }, 1500);
    }
    session.stop();
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));

    const auto* text = std::get_if<QString>(&*result);
    ASSERT_TRUE(text) << std::get<SpeechProblem>(*result).message().toStdString();
    EXPECT_FALSE(updates.isEmpty()) << "hypotheses arrive while the words are heard";
    const double errorRate = wordErrorRate(sentence, *text);
    RecordProperty("word_error_rate", QString::number(errorRate, 'f', 2).toStdString());
    std::cout << "heard: \"" << text->toStdString() << "\", word error rate " << errorRate << '\n';
    EXPECT_LE(errorRate, 0.4) << text->toStdString();
}

TEST_F(SpokenSpeechTest, aLanguageWithoutAModelEndsWithItsMessage)
{
    WavFileAudioInput microphone(speak(QStringLiteral("dzien dobry")));
    ModernSpeechSession session({microphone, recognizer, scheduler, level});
    std::optional<SpeechResult> result;
    ASSERT_FALSE(session.start(QStringLiteral("pl-PL"), nullptr, [&](const SpeechResult& end) { result = end; }));
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    const auto* problem = std::get_if<SpeechProblem>(&*result);
    ASSERT_TRUE(problem);
    EXPECT_EQ(*problem, SpeechProblem::noLocalModel(QStringLiteral("Polish (Poland)")));
    EXPECT_FALSE(microphone.isDrained()) << "the microphone never opened";
}

// The desktop's microphone: without an input device (as on a build machine) listening
// refuses to start with the problem the user reads; with one, it opens and closes.
TEST(DesktopMicrophoneTest, listeningFollowsWhetherAMicrophoneExists)
{
    QtAudioInput microphone;
    sim::ScriptedSpeechRecognizer engine;
    QtScheduler scheduler;
    MicLevel level;
    ModernSpeechSession session({microphone, engine, scheduler, level});
    const auto problem = session.start(QStringLiteral("en-US"), nullptr, nullptr);
    if (!microphone.hasMicrophone()) {
        ASSERT_TRUE(problem);
        EXPECT_EQ(*problem, SpeechProblem::noMicrophone());
        return;
    }
    ASSERT_FALSE(problem);
    QString error;
    EXPECT_TRUE(microphone.start([](std::span<const float>) {}, error)) << error.toStdString();
}

} // namespace
} // namespace quorvel::test
