#include "recording_error.h"

#include "model/localized_text.h"

namespace quorvel {

QString message(RecordingError error)
{
    switch (error) {
    case RecordingError::displayUnavailable:
        return localizedText(QStringLiteral("That display is no longer available."));
    case RecordingError::regionTooSmall:
        return localizedText(QStringLiteral("Select a larger area."));
    case RecordingError::emptyRecording:
        return localizedText(QStringLiteral("The recording came out empty."));
    }
    Q_UNREACHABLE();
}

QString message(const RecordingFailure& failure)
{
    if (const auto* own = std::get_if<RecordingError>(&failure))
        return message(*own);
    return std::get<ScreenRecordingError>(failure).description;
}

} // namespace quorvel
