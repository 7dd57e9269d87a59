#include "input/mic_level.h"
#include "input/speech_access.h"
#include "input/speech_support.h"
#include "input/voice_commands.h"
#include "platform/sim/scripted_speech_recognizer.h"
#include "platform/sim/sim_permissions.h"
#include "support/sim_desktop_test.h"

#include <vector>

namespace quorvel::test {
namespace {

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(VoiceCommands, heardTextsAreNormalisedAndMatched)
{
    struct Case {
        const char* heard;
        const char* normalized;
        std::optional<VoiceCommand> command;
    };
    const std::vector<Case> cases{
        {"Take a Screen Shot, please!", "take a screenshot", VoiceCommand::screenshot},
        {"Zrób zrzut ekranu", "zrob zrzut ekranu", VoiceCommand::screenshot},
        {"Wyślij plik.", "wyslij plik", VoiceCommand::sendFile},
        {"Zakończ nagrywanie", "zakoncz nagrywanie", VoiceCommand::stopRecording},
        {"Proszę, dyktuj", "dyktuj", VoiceCommand::dictate},
        {"Stop.", "stop", VoiceCommand::stopRecording},
        {"stop it", "stop it", std::nullopt},
        {"?!", "", std::nullopt},
        {"ŁADNIE", "ladnie", std::nullopt},
        {"record   screen", "record screen", VoiceCommand::record},
        {"Odrzuć nagranie", "odrzuc nagranie", VoiceCommand::cancel},
        {"please", "", std::nullopt},
        {"screenshot now", "screenshot now", std::nullopt},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.heard);
        EXPECT_EQ(normalizeSpokenText(text(testCase.heard)), text(testCase.normalized));
        EXPECT_EQ(matchVoiceCommand(text(testCase.heard)), testCase.command);
    }
}

TEST(VoiceCommands, everyPhraseMatchesItsCommandAndNamesAreQuoted)
{
    const QStringList phrases = voiceCommandPhrases();
    ASSERT_TRUE(phrases.contains(QStringLiteral("take a screenshot")));
    for (const QString& phrase : phrases)
        EXPECT_TRUE(matchVoiceCommand(phrase)) << phrase.toStdString();
    EXPECT_EQ(voiceCommandName(VoiceCommand::stopRecording), text("“Stop recording”"));
}

TEST(VoiceCommands, languageIsEnglishOrPolish)
{
    struct Case {
        std::optional<QString> stored;
        QString defaultLocale;
        std::optional<QString> interface;
        QString expected;
    };
    const std::vector<Case> cases{
        {QStringLiteral("de-DE"), QStringLiteral("en-US"), QStringLiteral("en"), QStringLiteral("en")},
        {QStringLiteral("de-DE"), QStringLiteral("en-US"), QStringLiteral("pl"), QStringLiteral("pl")},
        {QStringLiteral("en-GB"), QStringLiteral("pl-PL"), QStringLiteral("pl"), QStringLiteral("en-GB")},
        {std::nullopt, QStringLiteral("pl_PL"), QStringLiteral("en"), QStringLiteral("pl-PL")},
        {std::nullopt, QStringLiteral("fr-FR"), std::nullopt, QStringLiteral("en")},
        {QStringLiteral(""), QStringLiteral("en-US"), QStringLiteral("pl"), QStringLiteral("pl")},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.stored.value_or(QStringLiteral("(none)")).toStdString());
        EXPECT_EQ(voiceCommandLanguage(testCase.stored, testCase.defaultLocale, testCase.interface), testCase.expected);
    }
}

TEST(SpeechLanguages, availabilityPicksTheClosestLanguage)
{
    using Kind = SpeechAvailability::Kind;
    const QList<SpeechLanguage> languages{
        {QStringLiteral("de-AT"), false}, {QStringLiteral("de-DE"), true},  {QStringLiteral("en-GB"), false},
        {QStringLiteral("en-US"), true},  {QStringLiteral("fr-FR"), false},
    };
    struct Case {
        std::optional<QString> wanted;
        QString defaultLocale;
        Kind kind;
        QString locale;
    };
    const std::vector<Case> cases{
        {QStringLiteral("en-US"), QStringLiteral("de-DE"), Kind::ready, QStringLiteral("en-US")},
        {QStringLiteral("en_US"), QStringLiteral("de-DE"), Kind::ready, QStringLiteral("en-US")},
        // The exact language wins over an installed one of another region.
        {QStringLiteral("en-GB"), QStringLiteral("de-DE"), Kind::needsDownload, QStringLiteral("en-GB")},
        // No model for the region: the same language, installed first.
        {QStringLiteral("en-AU"), QStringLiteral("de-DE"), Kind::ready, QStringLiteral("en-US")},
        {QStringLiteral("de-CH"), QStringLiteral("en-US"), Kind::ready, QStringLiteral("de-DE")},
        {QStringLiteral("fr-CA"), QStringLiteral("en-US"), Kind::needsDownload, QStringLiteral("fr-FR")},
        {QStringLiteral("en"), QStringLiteral("de-DE"), Kind::ready, QStringLiteral("en-US")},
        // Nothing stored: the default language.
        {std::nullopt, QStringLiteral("de-DE"), Kind::ready, QStringLiteral("de-DE")},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.wanted.value_or(QStringLiteral("(default)")).toStdString());
        const SpeechAvailability found =
            SpeechSupport::availability(languages, testCase.wanted, testCase.defaultLocale);
        EXPECT_EQ(found.kind, testCase.kind);
        EXPECT_EQ(found.locale, testCase.locale);
    }

    const SpeechAvailability polish = SpeechSupport::availability(languages, QStringLiteral("pl-PL"), {});
    EXPECT_EQ(polish.kind, Kind::unavailable);
    EXPECT_EQ(polish.wanted, QStringLiteral("Polish (Poland)"));
    EXPECT_EQ(polish.alternatives,
              (QList<SpeechLanguage>{{QStringLiteral("de-DE"), true}, {QStringLiteral("en-US"), true}}));
}

TEST(SpeechLanguages, theEngineListsItsLanguagesByName)
{
    sim::ScriptedSpeechRecognizer engine;
    engine.setLocales({QStringLiteral("pl_PL"), QStringLiteral("en-US"), QStringLiteral("de-DE")},
                      {QStringLiteral("en_US")});
    EXPECT_EQ(SpeechSupport::languages(engine),
              (QList<SpeechLanguage>{{QStringLiteral("en-US"), true},
                                     {QStringLiteral("de-DE"), false},
                                     {QStringLiteral("pl-PL"), false}}));
    EXPECT_EQ(languageDisplayName(QStringLiteral("en-GB")), QStringLiteral("English"));
    EXPECT_EQ(speechLocaleName(QStringLiteral("en-US")), QStringLiteral("English (United States)"));
    EXPECT_EQ(speechLocaleName(QStringLiteral("xx-YY")), QStringLiteral("xx-YY"));
}

TEST(SpeechSupportTest, theSystemsLanguageNamesASpeechLocaleAndCStandsForAmericanEnglish)
{
    const QList<std::pair<QString, QString>> cases{
        {QStringLiteral("C"), QStringLiteral("en-US")},     {QStringLiteral("C.UTF-8"), QStringLiteral("en-US")},
        {QStringLiteral("POSIX"), QStringLiteral("en-US")}, {QString(), QStringLiteral("en-US")},
        {QStringLiteral("de_DE"), QStringLiteral("de-DE")}, {QStringLiteral("en-GB"), QStringLiteral("en-GB")},
        {QStringLiteral("pl"), QStringLiteral("pl")},
    };
    for (const auto& [system, speech] : cases)
        EXPECT_EQ(speechLocaleForSystemLanguage(system), speech) << system.toStdString();
    EXPECT_EQ(languageDisplayName(speechLocaleForSystemLanguage(QStringLiteral("C"))), QStringLiteral("English"));
}

class SpeechAccessTest : public SimDesktopTest { };

TEST_F(SpeechAccessTest, asksForSpeechBeforeTheMicrophone)
{
    using Status = Permissions::Status;
    using Pane = Permissions::Pane;
    struct Case {
        const char* name;
        bool separateSpeech;
        Status speech;
        Status microphone;
        std::optional<SpeechProblem> expected;
        QList<Pane> requests;
    };
    const std::vector<Case> cases{
        {"only the microphone, granted", false, Status::denied, Status::granted, std::nullopt, {}},
        {"only the microphone, refused",
         false,
         Status::granted,
         Status::denied,
         SpeechProblem::microphoneNotAllowed(),
         {}},
        {"speech denied: the microphone is not asked",
         true,
         Status::denied,
         Status::notDetermined,
         SpeechProblem::speechNotAllowed(),
         {}},
        {"speech allowed, microphone refused",
         true,
         Status::granted,
         Status::denied,
         SpeechProblem::microphoneNotAllowed(),
         {}},
        {"both allowed", true, Status::granted, Status::granted, std::nullopt, {}},
        {"never asked: both requests shown",
         true,
         Status::notDetermined,
         Status::notDetermined,
         SpeechProblem::speechNotAllowed(),
         {Pane::speech}},
        {"microphone never asked",
         false,
         Status::denied,
         Status::notDetermined,
         SpeechProblem::microphoneNotAllowed(),
         {Pane::microphone}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        sim::SimPermissions permissions;
        permissions.setSpeechPermission(testCase.separateSpeech);
        permissions.setStatus(Pane::speech, testCase.speech);
        permissions.setStatus(Pane::microphone, testCase.microphone);
        std::vector<std::optional<SpeechProblem>> answers;
        requestSpeechAccess(permissions, [&](std::optional<SpeechProblem> problem) { answers.push_back(problem); });
        EXPECT_TRUE(answers.empty()) << "the answer comes on a later turn";
        settle();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], testCase.expected);
        EXPECT_EQ(permissions.requests(), testCase.requests);
    }
}

TEST_F(SpeechAccessTest, theMeterFollowsTheLevelsOfTheSamples)
{
    struct Case {
        std::vector<float> samples;
        std::optional<float> level;
    };
    const std::vector<Case> cases{
        {std::vector<float>(512, 0.0f), 0.0f},
        {std::vector<float>(512, 1.0f), 1.0f},
        {std::vector<float>(512, -1.0f), 1.0f},
        {std::vector<float>(512, 0.01f), 12.0f / 34}, // -40 dBFS
        {std::vector<float>(512, 0.001f), 0.0f}, // -60 dBFS: below the floor
        {{}, std::nullopt},
    };
    for (const Case& testCase : cases) {
        const auto level = MicLevel::levelOf(testCase.samples);
        ASSERT_EQ(level.has_value(), testCase.level.has_value());
        if (level) {
            EXPECT_NEAR(*level, *testCase.level, 1e-4);
        }
    }

    MicLevel meter;
    meter.push(0.2f);
    meter.push(0.5f);
    EXPECT_FLOAT_EQ(meter.current(), 0.5f);
    meter.push(0.0f);
    EXPECT_FLOAT_EQ(meter.current(), 0.36f);
    meter.feed(std::vector<float>(64, 0.0f));
    meter.feed({});
    settle();
    EXPECT_FLOAT_EQ(meter.current(), 0.36f * 0.72f);
    ASSERT_EQ(meter.history().size(), MicLevel::historyLength);
    EXPECT_FLOAT_EQ(meter.history().back(), 0.36f * 0.72f);
    meter.reset();
    settle();
    EXPECT_EQ(meter.history(), QList<float>(MicLevel::historyLength, 0.0f));
}

} // namespace
} // namespace quorvel::test
