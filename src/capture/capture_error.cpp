#include "capture/capture_error.h"

#include "model/localized_text.h"

namespace quorvel {

QString message(CaptureError error)
{
    switch (error) {
    case CaptureError::displayUnavailable:
        return localizedText(QStringLiteral("That display is no longer available."));
    case CaptureError::regionTooSmall:
        return localizedText(QStringLiteral("Select a larger area."));
    case CaptureError::encodingFailed:
        return localizedText(QStringLiteral("The capture could not be saved as an image."));
    case CaptureError::permissionDenied:
        return localizedText(QStringLiteral("Screen Recording is not allowed for Quorvel."));
    case CaptureError::emptyRecording:
        return localizedText(QStringLiteral("The recording came out empty."));
    case CaptureError::alreadyRecording:
        return localizedText(QStringLiteral("A recording is already running."));
    case CaptureError::needsNewerMac:
        return localizedText(QStringLiteral("Recording needs a newer version of your system."));
    case CaptureError::noWindow:
        return localizedText(QStringLiteral("That app has no open window."));
    }
    Q_UNREACHABLE();
}

namespace {

template <typename DesktopError> QString messageOf(const std::variant<CaptureError, DesktopError>& failure)
{
    if (const auto* own = std::get_if<CaptureError>(&failure))
        return message(*own);
    return std::get<DesktopError>(failure).description;
}

} // namespace

QString message(const CaptureFailure& failure)
{
    return messageOf(failure);
}

QString message(const RecordingFailure& failure)
{
    return messageOf(failure);
}

} // namespace quorvel
