#pragma once

#include "platform/screen_capture.h"
#include "platform/screen_recorder.h"

#include <QString>

#include <variant>

namespace quorvel {

// The failures of every capture path; the order is the case index.
enum class CaptureError {
    displayUnavailable,
    regionTooSmall,
    encodingFailed,
    permissionDenied,
    emptyRecording,
    alreadyRecording,
    needsNewerMac,
    noWindow,
};

// The localised message of the result panel "Capture failed".
QString message(CaptureError error);

// What a capture reports when it fails: one of its own errors, or the desktop's failure
// passed on unchanged.
using CaptureFailure = std::variant<CaptureError, ScreenCaptureError>;
QString message(const CaptureFailure& failure);

// The same for a recording, whose desktop failures are the recorder's.
using RecordingFailure = std::variant<CaptureError, ScreenRecordingError>;
QString message(const RecordingFailure& failure);

template <typename T> using CaptureResult = std::variant<T, CaptureFailure>;

// The failure in a result, or none for a value.
template <typename T> const CaptureFailure* failureOf(const CaptureResult<T>& result)
{
    return std::get_if<CaptureFailure>(&result);
}

} // namespace quorvel
