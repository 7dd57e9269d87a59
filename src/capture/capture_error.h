#pragma once

#include <QString>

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

} // namespace quorvel
