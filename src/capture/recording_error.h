#pragma once

#include "platform/screen_recorder.h"

#include <QString>

#include <variant>

namespace quorvel {

// The recorder's own failures.
enum class RecordingError {
    displayUnavailable,
    regionTooSmall,
    emptyRecording,
};

QString message(RecordingError error);

// A recording fails with one of its own errors or with the desktop's, passed on unchanged.
using RecordingFailure = std::variant<RecordingError, ScreenRecordingError>;
QString message(const RecordingFailure& failure);

} // namespace quorvel
