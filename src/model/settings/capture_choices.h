#pragma once

#include "model/settings/raw_value.h"
#include "model/settings/record_decoding.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace quorvel {

// The choices behind the capture and paste settings, each with the texts that menus,
// settings pages, the setup, the area selector and the recording panel show for it.

// The sound taken into a screen recording.
enum class RecordingSound { off, microphone, computer };
// What happens after a capture is pasted into an agent's message box.
enum class AfterPaste { pasteOnly, pasteAndSend, choose };
// The size of screenshots.
enum class ImageQuality { full, balanced };
// The quality of screen recordings.
enum class VideoQuality { full, balanced, light };
// Where a send goes when no agent is chosen for it: the agent the user was in last, or
// the last application among those that can receive a send.
enum class UsualPlace { lastAI, lastApp };

QString title(RecordingSound sound);
// The area selector's hint line while it selects an area to record.
QString soundLine(RecordingSound sound);
// The recording panel's badge; `microphoneName` is the microphone in use.
QString badge(RecordingSound sound, const std::optional<QString>& microphoneName);

QString title(AfterPaste afterPaste);
// The word the area selector shows beside Alt; none when it shows no such hint.
std::optional<QString> hintWord(AfterPaste afterPaste);

QString title(ImageQuality quality);
QString title(VideoQuality quality);
QString title(UsualPlace place);

// A routing rule: what is sent while the application `from` is in front goes to the
// application `to` instead of the usual place. Both are bundle identifiers.
struct Route {
    QString from;
    QString to;

    // Identity in lists.
    const QString& id() const { return from; }

    // {"from": …, "to": …}; both members are required strings, others are ignored.
    QJsonObject toJson() const;
    static Decoded<Route> fromJson(const QJsonValue& json);

    bool operator==(const Route&) const = default;
};

template <> struct RawValues<RecordingSound> {
    static constexpr std::array table{
        std::pair{RecordingSound::off, std::string_view("off")},
        std::pair{RecordingSound::microphone, std::string_view("microphone")},
        std::pair{RecordingSound::computer, std::string_view("computer")},
    };
};

template <> struct RawValues<AfterPaste> {
    static constexpr std::array table{
        std::pair{AfterPaste::pasteOnly, std::string_view("pasteOnly")},
        std::pair{AfterPaste::pasteAndSend, std::string_view("pasteAndSend")},
        std::pair{AfterPaste::choose, std::string_view("choose")},
    };
};

template <> struct RawValues<ImageQuality> {
    static constexpr std::array table{
        std::pair{ImageQuality::full, std::string_view("full")},
        std::pair{ImageQuality::balanced, std::string_view("balanced")},
    };
};

template <> struct RawValues<VideoQuality> {
    static constexpr std::array table{
        std::pair{VideoQuality::full, std::string_view("full")},
        std::pair{VideoQuality::balanced, std::string_view("balanced")},
        std::pair{VideoQuality::light, std::string_view("light")},
    };
};

template <> struct RawValues<UsualPlace> {
    static constexpr std::array table{
        std::pair{UsualPlace::lastAI, std::string_view("lastAI")},
        std::pair{UsualPlace::lastApp, std::string_view("lastApp")},
    };
};

} // namespace quorvel
