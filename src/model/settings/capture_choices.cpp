#include "model/settings/capture_choices.h"

#include "model/file_names.h"
#include "model/settings/choice_text.h"

namespace quorvel {

QString title(RecordingSound sound)
{
    static const char* const titles[] = {"No sound", "Microphone", "Computer sound"};
    return localizedCaseText(sound, titles);
}

QString soundLine(RecordingSound sound)
{
    static const char* const lines[] = {"Sound: off", "Sound: microphone", "Sound: computer"};
    return localizedCaseText(sound, lines);
}

QString badge(RecordingSound sound, const std::optional<QString>& microphoneName)
{
    switch (sound) {
    case RecordingSound::off:
        return localizedText(QStringLiteral("NO AUDIO"));
    case RecordingSound::microphone: {
        if (!microphoneName || microphoneName->isEmpty())
            return localizedText(QStringLiteral("MIC ON"));
        // A badge shows at most 22 characters of the name.
        const QString shown = characterCount(*microphoneName) >= 23
            ? leftCharacters(*microphoneName, 21) + QChar(0x2026)
            : *microphoneName;
        return localizedFormat(QStringLiteral("MIC · %@"), {shown});
    }
    case RecordingSound::computer:
        return localizedText(QStringLiteral("COMPUTER SOUND"));
    }
    Q_UNREACHABLE();
}

QString title(AfterPaste afterPaste)
{
    static const char* const titles[] = {"Paste only", "Paste and send", "Let me choose each time"};
    return localizedCaseText(afterPaste, titles);
}

std::optional<QString> hintWord(AfterPaste afterPaste)
{
    // The word names what holding Alt does instead of what the setting does.
    switch (afterPaste) {
    case AfterPaste::pasteOnly:
        return std::nullopt;
    case AfterPaste::pasteAndSend:
        return localizedText(QStringLiteral("paste only"));
    case AfterPaste::choose:
        return localizedText(QStringLiteral("paste and send"));
    }
    Q_UNREACHABLE();
}

QString title(ImageQuality quality)
{
    static const char* const titles[] = {"Full size", "Balanced, up to 2000 px"};
    return localizedCaseText(quality, titles);
}

QString title(VideoQuality quality)
{
    static const char* const titles[] = {"Sharpest, up to 4K", "Balanced, up to 1080p", "Light, 720p at 15 fps"};
    return localizedCaseText(quality, titles);
}

QString title(UsualPlace place)
{
    static const char* const titles[] = {"The AI app you used last", "The app you used last, from this page"};
    return localizedCaseText(place, titles);
}

QJsonObject Route::toJson() const
{
    return {{QStringLiteral("from"), from}, {QStringLiteral("to"), to}};
}

Decoded<Route> Route::fromJson(const QJsonValue& json)
{
    JsonObjectReader reader(json);
    Route route{reader.string(QStringLiteral("from")), reader.string(QStringLiteral("to"))};
    if (reader.error())
        return *reader.error();
    return route;
}

} // namespace quorvel
