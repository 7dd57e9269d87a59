#include "model/settings/capture_choices.h"
#include "support/translation_table.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace quorvel::test {
namespace {

TEST(CaptureChoicesTest, casesInOrderWithTheirTitles)
{
    const auto titles = [](auto cases) {
        QStringList texts;
        for (const auto value : cases)
            texts << rawValue(value) + QStringLiteral("=") + title(value);
        return texts;
    };
    EXPECT_EQ(titles(allCases<RecordingSound>()),
              (QStringList{QStringLiteral("off=No sound"), QStringLiteral("microphone=Microphone"),
                           QStringLiteral("computer=Computer sound")}));
    EXPECT_EQ(titles(allCases<AfterPaste>()),
              (QStringList{QStringLiteral("pasteOnly=Paste only"), QStringLiteral("pasteAndSend=Paste and send"),
                           QStringLiteral("choose=Let me choose each time")}));
    EXPECT_EQ(titles(allCases<ImageQuality>()),
              (QStringList{QStringLiteral("full=Full size"), QStringLiteral("balanced=Balanced, up to 2000 px")}));
    EXPECT_EQ(titles(allCases<VideoQuality>()),
              (QStringList{QStringLiteral("full=Sharpest, up to 4K"), QStringLiteral("balanced=Balanced, up to 1080p"),
                           QStringLiteral("light=Light, 720p at 15 fps")}));
    EXPECT_EQ(titles(allCases<UsualPlace>()),
              (QStringList{QStringLiteral("lastAI=The AI app you used last"),
                           QStringLiteral("lastApp=The app you used last, from this page")}));
}

TEST(CaptureChoicesTest, rawValuesMatchExactly)
{
    EXPECT_EQ(fromRawValue<VideoQuality>(QStringLiteral("light")), VideoQuality::light);
    EXPECT_EQ(fromRawValue<VideoQuality>(QStringLiteral("Full")), std::nullopt);
    EXPECT_EQ(fromRawValue<UsualPlace>(QStringLiteral("lastapp")), std::nullopt);
    EXPECT_EQ(fromRawValue<AfterPaste>(QStringLiteral("pasteandsend")), std::nullopt);
}

TEST(CaptureChoicesTest, soundLinesAndHintWords)
{
    EXPECT_EQ(soundLine(RecordingSound::off), QStringLiteral("Sound: off"));
    EXPECT_EQ(soundLine(RecordingSound::microphone), QStringLiteral("Sound: microphone"));
    EXPECT_EQ(soundLine(RecordingSound::computer), QStringLiteral("Sound: computer"));
    EXPECT_EQ(hintWord(AfterPaste::pasteOnly), std::nullopt);
    EXPECT_EQ(hintWord(AfterPaste::pasteAndSend), QStringLiteral("paste only"));
    EXPECT_EQ(hintWord(AfterPaste::choose), QStringLiteral("paste and send"));
}

TEST(CaptureChoicesTest, recordingBadgeShowsAtMostTwentyTwoCharactersOfTheMicrophone)
{
    const QString twentyTwo = QStringLiteral("Studio Microphone 1234"); // 22
    const QString twentyThree = QStringLiteral("Studio Microphone 12345"); // 23
    const QString combined = QStringLiteral("Cafe\u0301 microphone, booth 2"); // 24 characters, 25 code units
    const struct {
        RecordingSound sound;
        std::optional<QString> name;
        QString badge;
    } cases[] = {
        {RecordingSound::off, twentyTwo, QStringLiteral("NO AUDIO")},
        {RecordingSound::computer, std::nullopt, QStringLiteral("COMPUTER SOUND")},
        {RecordingSound::microphone, std::nullopt, QStringLiteral("MIC ON")},
        {RecordingSound::microphone, QString(), QStringLiteral("MIC ON")},
        {RecordingSound::microphone, twentyTwo, QStringLiteral("MIC · Studio Microphone 1234")},
        {RecordingSound::microphone, twentyThree, QStringLiteral("MIC · Studio Microphone 123…")},
        {RecordingSound::microphone, combined, QStringLiteral("MIC · Cafe\u0301 microphone, boot…")},
        {RecordingSound::microphone, QStringLiteral("🎙️ Desk 🎙️ Desk 🎙️ Desk 🎙️ Desk 🎙️"),
         QStringLiteral("MIC · 🎙️ Desk 🎙️ Desk 🎙️ Desk …")},
    };
    for (const auto& example : cases)
        EXPECT_EQ(badge(example.sound, example.name), example.badge) << example.name.value_or(QString()).toStdString();
}

TEST(CaptureChoicesTest, badgeFormatIsTranslated)
{
    const ScopedTranslations polish({{QStringLiteral("MIC · %@"), QStringLiteral("MIKROFON · %@")}});
    EXPECT_EQ(badge(RecordingSound::microphone, QStringLiteral("USB")), QStringLiteral("MIKROFON · USB"));
}

QJsonValue json(const char* text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
}

TEST(RouteTest, jsonNeedsBothMembersAsStrings)
{
    const Route route{QStringLiteral("com.apple.Safari"), QStringLiteral("com.openai.chat")};
    EXPECT_EQ(Route::fromJson(route.toJson()).value(), route);
    EXPECT_EQ(Route::fromJson(json(R"({"from":"a","to":"b","note":1})")).value(),
              (Route{QStringLiteral("a"), QStringLiteral("b")}));

    const struct {
        const char* text;
        DecodingError::Kind kind;
        const char* path;
    } broken[] = {
        {R"({"from":"a"})", DecodingError::Kind::keyNotFound, "to"},
        {R"({"from":"a","to":null})", DecodingError::Kind::valueNotFound, "to"},
        {R"({"from":1,"to":"b"})", DecodingError::Kind::typeMismatch, "from"},
        {R"(["a","b"])", DecodingError::Kind::typeMismatch, ""},
    };
    for (const auto& example : broken) {
        const auto decoded = Route::fromJson(json(example.text));
        ASSERT_FALSE(decoded) << example.text;
        EXPECT_EQ(decoded.error().kind, example.kind) << example.text;
        EXPECT_EQ(decoded.error().path, QString::fromUtf8(example.path)) << example.text;
    }
}

TEST(RouteTest, identityIsTheSourceButEqualityNeedsBoth)
{
    const Route toChat{QStringLiteral("com.apple.Safari"), QStringLiteral("com.openai.chat")};
    const Route toClaude{QStringLiteral("com.apple.Safari"), QStringLiteral("com.anthropic.claudefordesktop")};
    EXPECT_EQ(toChat.id(), toClaude.id());
    EXPECT_NE(toChat, toClaude);
}

} // namespace
} // namespace quorvel::test
