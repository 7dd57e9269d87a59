#pragma once

#include "model/settings/capture_choices.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace quorvel {

// The note under the after-paste choice: what happens to a pasted capture.
QString afterPasteNote(AfterPaste choice);

// The save-folder row's detail: the folder's path with `home` shown as "~", or what
// happens while none is chosen.
QString saveFolderDetail(const std::optional<QUrl>& folder, const QString& home);

// The recording limit's label, "Stop automatically after 10 min".
QString recordingLimitTitle(int minutes);

// The range of the recording limit, in minutes.
inline constexpr int shortestRecordingLimit = 1;
inline constexpr int longestRecordingLimit = 60;

} // namespace quorvel
